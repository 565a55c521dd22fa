// SPDX-License-Identifier: MIT
// The file commands: save, open, New, Exit, and the unsaved-changes guard before them.
#include "app/tform1.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>

#include "app/block_bytes.h"
#include "app/config_file_io.h"
#include "app/module_texts.h"
#include "app/widgets/handler_check_box.h"
#include "app/widgets/notifying_edit.h"

namespace kavlo {
namespace {

const QString kExtension = QStringLiteral(".kavlo");
const QStringList kFilters = {
    QStringLiteral("KAVLO-01 konfiguracijske datoteke (*.kavlo)"),
    QStringLiteral("Vse datoteke (*.*)"),
};
const QString kNotSaved = QStringLiteral("Konfiguracija ni shranjena.\n\rAli jo želiš shraniti zdaj?");

constexpr unsigned kOk = static_cast<unsigned>(DialogButton::Ok);

// Shows one of the two file dialogs; the dialog keeps the name and filter chosen.
FileDialogResult ChooseFile(Dialogs& dialogs, FileDialogState& state, bool save,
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

// The guard, then: an exchange with the module still waiting postpones the end.
bool ExitMayEndNow(TForm1& form) {
    if (!form.UnsavedChangesGuard()) return false;
    if (form.ExchangeRunning()) {
        form.RequestQuitAfterExchange();
        return false;
    }
    return true;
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
        dialogs().message(MessageKind::Error, kFileWriteError, kOk);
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

    const ConfigurationFileRead read = ReadConfigurationFile(chosen.fileName, kBlockSize);
    if (!read.opened) {
        dialogs().message(MessageKind::Error, kFileReadError, kOk);
        return;
    }
    // A short file is not refused: the rest of the block is 0 and its checksum tells.
    if (read.bytes.size() < static_cast<qsizetype>(kBlockSize)) {
        dialogs().message(MessageKind::Error, kFileReadError, kOk);
    }
    if (!ApplyParameterBlock(BlockMode::File, read.bytes)) return;
    SetCaption(QFileInfo(chosen.fileName).fileName());
}

bool TForm1::Novakonfiguracija1Click() {
    if (!UnsavedChangesGuard()) return false;
    ResetPanelsToDefaults();
    // The reset's own edits are no change of the user's.
    ClearModified();
    return true;
}

void TForm1::ResetPanelsToDefaults() {
    SetCaption(QString());

    CheckBox_Gdsf[0]->setChecked(true);
    for (int k = 1; k < 4; ++k) CheckBox_Gdsf[k]->setChecked(false);
    CheckBox_podv_p_sist_s->setChecked(true);
    CheckBox_st_zvonenj->setChecked(true);

    for (int n = 0; n < 8; ++n) {
        for (int k = 0; k < 4; ++k) CheckBox_vG[n][k]->setChecked(false);
        CheckBox_vpp[n]->setChecked(false);
        CheckBox_vvp[n]->setChecked(false);
    }

    ComboBox_st_zvonenj->setCurrentText(QStringLiteral("1"));
    ComboBox_st_zvonenj->setEnabled(true);
    for (int n = 0; n < 8; ++n) ComboBox_vcr[n]->setCurrentText(QStringLiteral("1s"));

    // Number 1 first, so the GSM cascade starts from it.
    for (int k = 0; k < 4; ++k) Edit_GSM[k]->setText(QString());
    Edit_dostop->setText(QString());
    Edit_pin->setText(QString());
    Edit_trajanje_govorne_zveze->setText(QStringLiteral("1"));
    for (int n = 0; n < 8; ++n) Edit_vs[n]->setText(QString());
}

void TForm1::Izhod1Click() {
    if (!ExitMayEndNow(*this)) return;
    // The program ends with its window, the last one.
    closingAllowed_ = true;
    close();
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
    RunGuarded([this, &end] { end = ExitMayEndNow(*this); });
    if (!end) {
        event->ignore();
        return;
    }
    // The program ends with its window, the last one.
    closingAllowed_ = true;
    event->accept();
}

}  // namespace kavlo
