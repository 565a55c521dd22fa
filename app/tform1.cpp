// SPDX-License-Identifier: MIT
#include "app/tform1.h"

#include <QAction>
#include <QApplication>

#include "app/configuration_panels.h"
#include "app/device_operation.h"
#include "app/qt_dialogs.h"
#include "app/window_link_display.h"
#include "config/field_conversion.h"
#include "serial/scoped_value.h"

namespace kavlo {

TForm1::TForm1(WindowDialogs* dialogs, QWidget* parent) : QMainWindow(parent) {
    if (dialogs == nullptr) {
        ownDialogs_ = std::make_unique<QtDialogs>(this);
        dialogs = ownDialogs_.get();
    }
    dialogs_ = dialogs;
    linkDisplay_ = std::make_unique<WindowLinkDisplay>(*this);
    BuildShell();
    panels_ = std::make_unique<ConfigurationPanels>(*clientColumn_);
    ConnectPanelHandlers();
    ConnectMenuCommands();
}

TForm1::~TForm1() = default;

void TForm1::MarkModified() {
    modified_ = true;
    if (miModified) miModified->setVisible(true);
}

void TForm1::ClearModified() {
    modified_ = false;
    if (miModified) miModified->setVisible(false);
}

void TForm1::SetCaption(const QString& fileName) {
    const QString caption =
        fileName.isEmpty() ? kProgramTitle : kProgramTitle + QStringLiteral(" - [") + fileName + ']';
    // The display name first: the platform may append it to a title that differs from it.
    QApplication::setApplicationDisplayName(caption);
    setWindowTitle(caption);
}

void TForm1::RunGuarded(const std::function<void()>& command) {
    {
        const ScopedValue running(commandDepth_, commandDepth_ + 1);
        try {
            command();
        } catch (const std::exception& error) {
            ShowException(error);
        }
    }
    // An exit chosen while this command waited for the module ends the program now that
    // the command has finished, its result message included.
    QuitIfPending();
}

void TForm1::ShowException(const std::exception& error) {
    dialogs_->message(MessageKind::Error, QString::fromUtf8(error.what()));
}

void TForm1::ConnectMenuCommands() {
    auto bind = [this](QAction* action, std::function<void()> command) {
        connect(action, &QAction::triggered, this, [this, command] { RunGuarded(command); });
    };
    bind(Novakonfiguracija1, [this] { Novakonfiguracija1Click(); });
    bind(Odprikonfiguracijo1, [this] { Odprikonfiguracijo1Click(); });
    bind(Shranikonfiguracijo1, [this] { Shranikonfiguracijo1Click(); });
    bind(Izhod1, [this] { Izhod1Click(); });
    bind(PoisciKAVLO011, [this] { PoisciKAVLO011Click(); });
    bind(RonodoloiCOMport1, [this] { RocnodolociCOMport1Click(); });
    bind(PrenospodatkovvKAVLO011, [this] { PrenospodatkovvKAVLO011Click(); });
    bind(PrenospodatkovizKAVLO011, [this] { PrenospodatkovizKAVLO011Click(); });
    bind(VerzijaprogramskeopremeKAVLO011, [this] { VerzijaprogramskeopremeKAVLO011Click(); });
    bind(ResetiranjeKAVLO011, [this] { ResetiranjeKAVLO011Click(); });
    bind(Oavtorju1, [this] { Oavtorju1Click(); });
}

}  // namespace kavlo
