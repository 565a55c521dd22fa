// SPDX-License-Identifier: MIT
#include "app/tform1.h"

#include <QAction>
#include <QCloseEvent>

#include "app/configuration_panels.h"
#include "app/qt_face.h"
#include "app/qt_dialogs.h"
#include "form/form.h"
#include "program_version.h"
#include "serial/com_window_port.h"

namespace kavlo {

namespace {
// The form takes its texts as UTF-8 bytes, so a length can differ from the QString's: "č" is one
// QChar but two bytes here.
std::string Utf8(const QString& text) { return text.toStdString(); }
}  // namespace

// The order of construction matters: the panels need clientColumn_ and the port needs qCOM, both
// null until BuildShell has run. The face comes before the form, which is built on it, and learns
// of the form afterwards through setEvents.
TForm1::TForm1(WindowDialogs* dialogs, QWidget* parent) : QMainWindow(parent) {
    if (dialogs == nullptr) {
        // Owned only in this case; a caller's `dialogs` stays the caller's and must outlive its
        // use by the window.
        ownDialogs_ = std::make_unique<QtDialogs>(this);
        dialogs = ownDialogs_.get();
    }
    dialogs_ = dialogs;
    BuildShell();
    panels_ = std::make_unique<ConfigurationPanels>(*clientColumn_);
    port_ = std::make_unique<ComWindowPort>(*qCOM);
    face_ = std::make_unique<QtFace>(*this, *panels_);
    form_ = std::make_unique<form::Form>(*face_, *port_, kProgramVersion);
    face_->setEvents(form_.get());
    // The start-up state holds from construction on, also for a window never activated.
    form_->start();
    // Connected after start(), so control changes made while the start-up state is set do not come
    // back to the form as events. It also dereferences form_ and face_, which must exist by now.
    ConnectPanelHandlers();
    ConnectMenuCommands();
}

// Defaulted here rather than in the header, because the unique_ptr members need the complete types
// that this file includes.
TForm1::~TForm1() = default;

// The return type is deduced, so this definition must stand before its first use. If `step`
// throws, the dialog states are not synced.
template <typename Step>
auto TForm1::RunStep(Step step) {
    if constexpr (std::is_void_v<decltype(step())>) {
        step();
        SyncDialogStates();
    } else {
        // Held in a variable so that the sync comes before the caller sees the result.
        auto result = step();
        SyncDialogStates();
        return result;
    }
}

// Copies one way, from the form to the window: whatever else was put into OpenDialog1 or
// SaveDialog1 is overwritten by the next guarded step.
void TForm1::SyncDialogStates() {
    auto sync = [](FileDialogState& state, const form::FileRequest& request) {
        state.title = QString::fromStdString(request.title);
        // Without this each sync would append the same filters again.
        state.filters.clear();
        for (const std::string& filter : request.filters) state.filters << QString::fromStdString(filter);
        state.filterIndex = request.filterIndex;
        state.fileName = QString::fromStdString(request.fileName);
    };
    sync(OpenDialog1, form_->openDialog());
    sync(SaveDialog1, form_->saveDialog());
}

void TForm1::ConnectMenuCommands() {
    auto bind = [this](QAction* action, form::Command command) {
        // `command` is captured by value because the slot outlives this call; the inner lambda may
        // use references, as RunStep finishes with it before returning.
        connect(action, &QAction::triggered, this, [this, command] { RunStep([&] { form_->command(command); }); });
    };
    bind(Novakonfiguracija1, form::Command::New);
    bind(Odprikonfiguracijo1, form::Command::Open);
    bind(Shranikonfiguracijo1, form::Command::Save);
    bind(Izhod1, form::Command::Exit);
    bind(PoisciKAVLO011, form::Command::Search);
    bind(RonodoloiCOMport1, form::Command::ChoosePort);
    bind(PrenospodatkovvKAVLO011, form::Command::Write);
    bind(PrenospodatkovizKAVLO011, form::Command::Read);
    bind(VerzijaprogramskeopremeKAVLO011, form::Command::Version);
    bind(ResetiranjeKAVLO011, form::Command::Reset);
    bind(Oavtorju1, form::Command::About);
}

// QtFace::endProgram also arrives here through close(), so the form is asked then too; a false
// answer leaves the window open.
void TForm1::closeEvent(QCloseEvent* event) {
    const bool end = RunStep([this] { return form_->closeRequested(); });
    event->setAccepted(end);
}

// ---------------------------------------------------------------- the form's steps

bool TForm1::IsModified() const { return form_->modified(); }
void TForm1::MarkModified() { form_->markModified(); }
void TForm1::ClearModified() { form_->clearModified(); }
void TForm1::SetCaption(const QString& fileName) { form_->setCaption(Utf8(fileName)); }
void TForm1::PoisciKAVLO011Click() { form_->search(); }
// Passes the tick on at once, without waiting for TimerActivation; the Quit tick reaches the form
// through QtFace::startTimer instead.
void TForm1::TimerActivationTimer() { form_->timerTick(form::Timer::Search); }
void TForm1::FindDevice() { form_->findDevice(); }
void TForm1::RocnodolociCOMport1Click() { form_->choosePort(); }
void TForm1::VerzijaprogramskeopremeKAVLO011Click() { QueryFirmwareVersion(VersionNotice::MessageBox); }
void TForm1::QueryFirmwareVersion(VersionNotice notice) {
    form_->queryFirmwareVersion(notice == VersionNotice::MessageBox ? form::Form::VersionNotice::MessageBox
                                                                    : form::Form::VersionNotice::LabelOnly);
}
void TForm1::SetModuleCommandsEnabled(bool enabled) { form_->setModuleCommandsEnabled(enabled); }
void TForm1::SetStatusText(const QString& text, const QString& details) {
    form_->setStatus(Utf8(text), {}, Utf8(details));
}
bool TForm1::ExchangeRunning() const { return form_->exchangeRunning(); }
void TForm1::RequestQuitAfterExchange() { form_->requestQuitAfterExchange(); }
ParameterBlock TForm1::BuildParameterBlock(BlockMode mode) { return form_->buildBlock(mode); }
bool TForm1::ApplyParameterBlock(BlockMode mode, const QByteArray& text) {
    // The length is passed explicitly because a block may contain 0 bytes: "AB", 0, "C" counts as
    // 4 bytes, not 2. The view borrows `text` and copies nothing.
    return form_->applyBlock(mode, std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
}
bool TForm1::Shranikonfiguracijo1Click() { return RunStep([this] { return form_->save(); }); }
void TForm1::Odprikonfiguracijo1Click() { RunStep([this] { form_->open(); }); }
void TForm1::OpenConfigurationFile(const QString& fileName) { RunStep([&] { form_->openFile(Utf8(fileName)); }); }
bool TForm1::Novakonfiguracija1Click() { return RunStep([this] { return form_->newConfiguration(); }); }
void TForm1::Izhod1Click() { form_->exit(); }
// Calls the form directly, so unlike the menu's Write it does not refresh the dialog states
// afterwards.
void TForm1::PrenospodatkovvKAVLO011Click() { form_->write(); }
void TForm1::PrenospodatkovizKAVLO011Click() { RunStep([this] { form_->read(); }); }
void TForm1::ResetiranjeKAVLO011Click() { form_->reset(); }
void TForm1::Oavtorju1Click() { form_->about(); }

}  // namespace kavlo
