// SPDX-License-Identifier: MIT
// The file commands: save, open, New, Exit, and the unsaved-changes guard before them.
#include "app/tform1.h"

#include <QCloseEvent>
#include <QFileInfo>

#include "app/block_bytes.h"
#include "app/config_file_io.h"
#include "app/configuration_panels.h"
#include "app/module_texts.h"

namespace kavlo {
namespace {

const QString kExtension = QStringLiteral(".kavlo");
const QStringList kFilters = {
    QStringLiteral("KAVLO-01 konfiguracijske datoteke (*.kavlo)"),
    QStringLiteral("Vse datoteke (*.*)"),
};
const QString kNotSaved = QStringLiteral("Konfiguracija ni shranjena.\n\rAli jo želiš shraniti zdaj?");

// Shows one of the two file dialogs; the dialog keeps the name and filter chosen.
FileDialogResult ChooseFile(WindowDialogs& dialogs, FileDialogState& state, bool save,
                            const QString& title) {
    state.title = title;
    state.filters = kFilters;
    const FileDialogResult result =
        dialogs.chooseFile({save, state.title, state.filters, state.filterIndex, state.fileName});
    if (result.accepted) {
        state.fileName = result.fileName;
        state.filterIndex = result.filterIndex;
    }
    return result;
}

// Entry 1 lists "*.kavlo" files, so a name chosen there gets the extension unless it
// already ends in it (in any case); entry 2 takes the name as it is.
QString WithExtension(const QString& name, int filterIndex) {
    if (filterIndex != 1 || name.right(kExtension.size()).compare(kExtension, Qt::CaseInsensitive) == 0) {
        return name;
    }
    return name + kExtension;
}

}  // namespace

bool TForm1::Shranikonfiguracijo1Click() {
    // The block comes first: a number that cannot be read ends the command before the dialog.
    const ParameterBlock block = BuildParameterBlock(BlockMode::File);

    const FileDialogResult chosen =
        ChooseFile(dialogs(), SaveDialog1, true, QStringLiteral("Shrani konfiguracijsko datoteko"));
    if (!chosen.accepted) return false;
    const QString name = WithExtension(chosen.fileName, chosen.filterIndex);
    SaveDialog1.fileName = name;
    const QString shortName = QFileInfo(name).fileName();

    // Only a file we can read counts as existing; one we cannot read is written without asking.
    if (CanOpenForReading(name)) {
        const DialogButton answer = dialogs().message(
            MessageKind::Confirmation,
            shortName + QStringLiteral(" konfiguracijska datoteka že obstaja.\n\rAli jo želiš zamenjati?"),
            DialogButton::Yes | DialogButton::No);
        if (answer != DialogButton::Yes) return false;
    }

    if (!WriteConfigurationFile(name, BlockBytes(block))) {
        dialogs().message(MessageKind::Error, kFileWriteError);
        return false;
    }
    SetCaption(shortName);
    ClearModified();
    return true;
}

void TForm1::Odprikonfiguracijo1Click() {
    if (!UnsavedChangesGuard()) return;

    const FileDialogResult chosen =
        ChooseFile(dialogs(), OpenDialog1, false, QStringLiteral("Odpri konfiguracijsko datoteko"));
    if (!chosen.accepted) return;
    OpenConfigurationFile(chosen.fileName);
}

void TForm1::OpenConfigurationFile(const QString& fileName) {
    const ConfigurationFileRead read = ReadConfigurationFile(fileName, kBlockSize);
    if (!read.opened) {
        dialogs().message(MessageKind::Error, kFileReadError);
        return;
    }
    // A short file is not refused: the rest of the block is 0 and its checksum tells.
    if (read.bytes.size() < static_cast<qsizetype>(kBlockSize)) {
        dialogs().message(MessageKind::Error, kFileReadError);
    }
    if (!ApplyParameterBlock(BlockMode::File, read.bytes)) return;
    SetCaption(QFileInfo(fileName).fileName());
    // A save proposes the file last opened or saved in this run, in its folder.
    SaveDialog1.fileName = fileName;
}

bool TForm1::Novakonfiguracija1Click() {
    if (!UnsavedChangesGuard()) return false;
    SetCaption(QString());
    panels_->show(NewConfiguration());
    // The reset's own edits are no change of the user's.
    ClearModified();
    return true;
}

void TForm1::Izhod1Click() {
    if (ExitMayEndNow()) EndProgram();
}

bool TForm1::ExitMayEndNow() {
    if (!UnsavedChangesGuard()) return false;
    if (ExchangeRunning()) {
        RequestQuitAfterExchange();
        return false;
    }
    return true;
}

bool TForm1::UnsavedChangesGuard() {
    if (!IsModified()) return true;
    const DialogButton answer = dialogs().message(
        MessageKind::Confirmation, kNotSaved, DialogButton::Yes | DialogButton::No | DialogButton::Cancel);
    switch (answer) {
    case DialogButton::Yes:
        // A completed save clears the flag; one that did not complete keeps the edits.
        return Shranikonfiguracijo1Click();
    case DialogButton::No:
        ClearModified();
        return true;
    default:
        return false;
    }
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (closingAllowed_) {
        event->accept();
        return;
    }
    bool end = false;
    RunGuarded([this, &end] { end = ExitMayEndNow(); });
    if (!end) {
        event->ignore();
        return;
    }
    // The program ends with its window, the last one.
    closingAllowed_ = true;
    event->accept();
}

}  // namespace kavlo
