// SPDX-License-Identifier: MIT
// The file commands: save, open, New, Exit, and the unsaved-changes guard before them.
#include <algorithm>
#include <cctype>

#include "files/config_file.h"
#include "form/form.h"
#include "os/file_system.h"
#include "texts/module_texts.h"

namespace kavlo::form {

namespace {

constexpr std::string_view kExtension = ".kavlo";
const std::vector<std::string> kFilters = {
    "KAVLO-01 konfiguracijske datoteke (*.kavlo)",
    "Vse datoteke (*.*)",
};
constexpr std::string_view kNotSaved = "Konfiguracija ni shranjena.\n\rAli jo želiš shraniti zdaj?";

// Entry 1 lists "*.kavlo" files, so a name chosen there gets the extension unless it
// already ends in it (in any case); entry 2 takes the name as it is.
std::string WithExtension(const std::string& name, int filterIndex) {
    const bool hasIt = name.size() >= kExtension.size() &&
                       std::equal(kExtension.begin(), kExtension.end(), name.end() - kExtension.size(),
                                  [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) ==
                                                              std::tolower(static_cast<unsigned char>(b)); });
    if (filterIndex != 1 || hasIt) return name;
    return name + std::string(kExtension);
}

// The file's own name, without its folder, for the caption and the questions.
std::string ShortName(const std::string& name) { return TextOfPath(PathFromText(name).filename()); }

// Shows one of the two file dialogs; the dialog keeps the name and filter chosen.
std::optional<FileChoice> ChooseFile(Face& face, FileRequest& state, bool save, std::string_view title) {
    state.save = save;
    state.title = std::string(title);
    state.filters = kFilters;
    std::optional<FileChoice> choice = face.chooseFile(state);
    if (choice) {
        state.fileName = choice->fileName;
        state.filterIndex = choice->filterIndex;
    }
    return choice;
}

}  // namespace

bool Form::save() {
    // The block comes first: a number that cannot be read ends the command before the dialog.
    const ParameterBlock block = buildBlock(BlockMode::File);

    const std::optional<FileChoice> chosen = ChooseFile(face_, saveDialog_, true, "Shrani konfiguracijsko datoteko");
    if (!chosen) return false;
    const std::string name = WithExtension(chosen->fileName, chosen->filterIndex);
    saveDialog_.fileName = name;
    const std::string shortName = ShortName(name);

    // Only a file we can read counts as existing; one we cannot read is written without asking.
    if (files::CanOpenForReading(PathFromText(name))) {
        const Answer answer = face_.ask(MessageKind::Confirmation,
                                        shortName + " konfiguracijska datoteka že obstaja.\n\rAli jo želiš zamenjati?",
                                        Buttons::YesNo);
        if (answer != Answer::Yes) return false;
    }

    const std::string_view bytes(reinterpret_cast<const char*>(block.data()), block.size());
    if (!files::WriteConfigurationFile(PathFromText(name), bytes)) {
        face_.ask(MessageKind::Error, texts::kFileWriteError);
        return false;
    }
    setCaption(shortName);
    clearModified();
    return true;
}

void Form::open() {
    if (!unsavedChangesGuard()) return;
    const std::optional<FileChoice> chosen = ChooseFile(face_, openDialog_, false, "Odpri konfiguracijsko datoteko");
    if (!chosen) return;
    openFile(chosen->fileName);
}

void Form::openFile(const std::string& fileName) {
    const std::optional<std::string> bytes = files::ReadConfigurationFile(PathFromText(fileName), kBlockSize);
    if (!bytes) {
        face_.ask(MessageKind::Error, texts::kFileReadError);
        return;
    }
    // A short file is not refused: the rest of the block is 0 and its checksum tells.
    if (bytes->size() < kBlockSize) face_.ask(MessageKind::Error, texts::kFileReadError);
    if (!applyBlock(BlockMode::File, *bytes)) return;
    setCaption(ShortName(fileName));
    // A save proposes the file last opened or saved in this run, in its folder.
    saveDialog_.fileName = fileName;
}

bool Form::newConfiguration() {
    if (!unsavedChangesGuard()) return false;
    setCaption({});
    show(NewConfiguration());
    // The reset's own edits are no change of the user's.
    clearModified();
    return true;
}

void Form::exit() {
    if (exitMayEndNow()) endProgram();
}

bool Form::exitMayEndNow() {
    if (!unsavedChangesGuard()) return false;
    if (exchangeRunning()) {
        requestQuitAfterExchange();
        return false;
    }
    return true;
}

bool Form::unsavedChangesGuard() {
    if (!modified_) return true;
    switch (face_.ask(MessageKind::Confirmation, kNotSaved, Buttons::YesNoCancel)) {
        case Answer::Yes:
            // A completed save clears the flag; one that did not complete keeps the edits.
            return save();
        case Answer::No:
            clearModified();
            return true;
        default:
            return false;
    }
}

}  // namespace kavlo::form
