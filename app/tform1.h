// SPDX-License-Identifier: MIT
// TForm1, the main window of Konfigurator KAVLO-01 (unit kavlo01_u): the Qt face of the
// window's form (form/form.h), which holds what every command and entry rule does.
//
// The class is split over several source files, one job each:
//   tform1.cpp            construction, the menu commands and the form's steps for callers
//   tform1_shell.cpp      menu, labels, status bar, animation, placement, first activation
//   tform1_face.cpp       the face the form draws on (QtFace) and the controls' events
//                         handed to the form
// The parameter panels and their controls are a ConfigurationPanels (configuration_panels.h).
// Widgets carry their design names as objectName; arrays are 0-based (Edit_GSM[0] is
// Edit_GSM1). A control's hint is its statusTip (and its accessible description).
#pragma once

#include <QByteArray>
#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <array>
#include <exception>
#include <functional>
#include <memory>

#include "app/scoped_connections.h"
#include "app/window_dialogs.h"
#include "config/parameter_block.h"

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QStatusBar;
class QTimer;
class QVBoxLayout;

namespace kavlo {

class TQCCom32;
class ComWindowPort;
class ConfigurationPanels;
class QtFace;
class SearchAnimation;
namespace form {
class Form;
}

inline const QString kProgramTitle = QStringLiteral("Konfigurator KAVLO-01");

// One file dialog's remembered settings: each dialog keeps its own filter and last name;
// a save proposes the file last opened too.
struct FileDialogState {
    QString title;
    QStringList filters;
    int filterIndex = 1;     // 1-based
    QString fileName;
};

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // `dialogs` answers every message box and dialog; null installs the real Qt dialogs.
    explicit TForm1(WindowDialogs* dialogs = nullptr, QWidget* parent = nullptr);
    ~TForm1() override;

    WindowDialogs& dialogs() const { return *dialogs_; }

    // ---------------------------------------------------------------- the form's steps
    // The steps of the menu commands as the form has them, for the program's start (a file
    // named on the command line) and the tests; a menu command runs them guarded.
    bool IsModified() const;
    void MarkModified();                    // flag set, miModified shown
    void ClearModified();                   // flag clear, miModified hidden
    void SetCaption(const QString& fileName);   // "" gives the plain program title

    void PoisciKAVLO011Click();
    void TimerActivationTimer();
    void FindDevice();
    void RocnodolociCOMport1Click();
    // The menu's version query: the label and a message box with the version.
    void VerzijaprogramskeopremeKAVLO011Click();
    void SetModuleCommandsEnabled(bool enabled);   // write, read, version, reset
    // The text of a device operation; `details`, the whole of a shortened text, becomes the
    // bar's tooltip.
    void SetStatusText(const QString& text, const QString& details = QString());
    // The automatic hint for the control under the pointer; none brings back the last
    // text of a device operation.
    void ShowHint(const QString& hint);

    // True while a device exchange waits (window events are processed meanwhile).
    bool ExchangeRunning() const;
    // Exit chosen while an exchange waits: the program ends once it has returned.
    void RequestQuitAfterExchange();

    // Throws ConversionError when a number text cannot be read; changes nothing.
    ParameterBlock BuildParameterBlock(BlockMode mode);
    // Resets the panels as New does, then spreads `text` (cut or extended to 256 bytes).
    // False when it did not complete: the reset was refused by the guard, or decoding
    // stopped at a damaged message length (its error has been shown).
    bool ApplyParameterBlock(BlockMode mode, const QByteArray& text);

    bool Shranikonfiguracijo1Click();           // true when the file was written
    void Odprikonfiguracijo1Click();
    // Open's steps after the dialog: also the file named on the command line.
    void OpenConfigurationFile(const QString& fileName);
    bool Novakonfiguracija1Click();             // true when the panels were reset
    void Izhod1Click();

    void PrenospodatkovvKAVLO011Click();
    // Reads the module's block into the panels.
    void PrenospodatkovizKAVLO011Click();
    void ResetiranjeKAVLO011Click();
    void Oavtorju1Click();

    // ---------------------------------------------------------------- members
    // Menu
    QMenu* Datoteka1 = nullptr;
    QAction* Novakonfiguracija1 = nullptr;
    QAction* Odprikonfiguracijo1 = nullptr;
    QAction* Shranikonfiguracijo1 = nullptr;
    QAction* N2 = nullptr;
    QAction* Izhod1 = nullptr;
    QMenu* Konfiguracija1 = nullptr;
    QAction* PoisciKAVLO011 = nullptr;
    QAction* N4 = nullptr;
    QAction* RonodoloiCOMport1 = nullptr;
    QAction* N5 = nullptr;
    QAction* PrenospodatkovvKAVLO011 = nullptr;
    QAction* PrenospodatkovizKAVLO011 = nullptr;
    QAction* N6 = nullptr;
    QAction* VerzijaprogramskeopremeKAVLO011 = nullptr;
    QAction* N7 = nullptr;
    QAction* ResetiranjeKAVLO011 = nullptr;
    QMenu* Pomo1 = nullptr;
    QAction* Kazalo1 = nullptr;
    QAction* N1 = nullptr;
    QAction* Oavtorju1 = nullptr;
    QAction* miModified = nullptr;

    QLabel* Label1 = nullptr;
    QLabel* LabelPort = nullptr;
    QLabel* LabelPortReasons = nullptr;   // why ports could not be opened, in full
    QStatusBar* StatusBar1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    SearchAnimation* Animate1 = nullptr;
    QTimer* TimerActivation = nullptr;
    TQCCom32* qCOM = nullptr;
    FileDialogState OpenDialog1;
    FileDialogState SaveDialog1;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;                  // tform1_shell.cpp (activation)

private:
    friend class QtFace;
    friend struct TForm1TestAccess;   // tests/support/window_access.h

    void ConnectMenuCommands();
    // Runs a step of the form, then keeps the file dialogs' remembered settings as the form
    // has them.
    template <typename Step>
    auto RunStep(Step step);
    void SyncDialogStates();

    // ---- shell (tform1_shell.cpp) ----
    void BuildShell();
    void FitToContents();       // the laid-out contents' size, placed on the screen
    // Centred in the screen's free part, the frame included; smaller than the contents'
    // size where the screen is, with the panels scrolling.
    void PlaceOnScreen();
    QVBoxLayout* clientColumn_ = nullptr;   // the labels on top, the panels below them
    bool fitted_ = false;
    bool activated_ = false;
    QSize naturalSize_;

    // How the version query tells the version it found (the search's: the label only).
    enum class VersionNotice { LabelOnly, MessageBox };
    void QueryFirmwareVersion(VersionNotice notice);

    // ---- the controls' events handed to the form (tform1_face.cpp) ----
    void ConnectPanelHandlers();

    std::unique_ptr<WindowDialogs> ownDialogs_;
    WindowDialogs* dialogs_ = nullptr;
    std::unique_ptr<ConfigurationPanels> panels_;
    std::unique_ptr<ComWindowPort> port_;
    std::unique_ptr<QtFace> face_;
    std::unique_ptr<form::Form> form_;

    // Declared last, so destroyed first: the handlers are cut off before the form and the
    // base classes hide the window and delete the controls.
    ScopedConnections panelConnections_;
};

}  // namespace kavlo
