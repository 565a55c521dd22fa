// SPDX-License-Identifier: MIT
// TForm1, the main window of Konfigurator KAVLO-01 (unit kavlo01_u).
//
// The class is split over several source files, one job each:
//   tform1.cpp            construction, modified flag, caption, central error handler
//   tform1_shell.cpp      menu, labels, status bar, animation, busy and idle states
//                         (entered through DeviceOperation)
//   tform1_discovery.cpp  the search, the manual choice of a port, the firmware version
//   tform1_link.cpp       the link operations on qCOM; ending the program after an exchange
//   tform1_rules.cpp      the entry rules (filters, GSM cascade, recipient and listen-in rules)
//   tform1_block.cpp      BuildParameterBlock / ApplyParameterBlock
//   tform1_files.cpp      save, open, New, Exit, the unsaved-changes guard, closing
//   tform1_device.cpp     write to and read from the module
//   tform1_reset_about.cpp  module reset and About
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
#include "config/entry_filters.h"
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
class ConfigurationPanels;
class DeviceOperation;
class NotifyingEdit;
class SearchAnimation;
class WindowLinkDisplay;
struct GetparReply;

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

    // ---------------------------------------------------------------- tform1.cpp
    bool IsModified() const { return modified_; }
    void MarkModified();                    // flag set, miModified shown
    void ClearModified();                   // flag clear, miModified hidden
    void SetCaption(const QString& fileName);   // "" gives the plain program title

    // ------------------------------------- tform1_shell.cpp, tform1_discovery.cpp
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

    // ---------------------------------------------------------------- tform1_link.cpp
    // True while a device exchange waits (window events are processed meanwhile).
    bool ExchangeRunning() const { return exchangeDepth_ > 0; }
    // Exit chosen while an exchange waits: the program ends once it has returned.
    void RequestQuitAfterExchange();

    // ---------------------------------------------------------------- tform1_block.cpp
    // Throws ConversionError when a number text cannot be read; changes nothing.
    ParameterBlock BuildParameterBlock(BlockMode mode);
    // Resets the panels as New does, then spreads `text` (cut or extended to 256 bytes).
    // False when it did not complete: the reset was refused by the guard, or decoding
    // stopped at a damaged message length (its error has been shown).
    bool ApplyParameterBlock(BlockMode mode, const QByteArray& text);

    // ---------------------------------------------------------------- tform1_files.cpp
    bool Shranikonfiguracijo1Click();           // true when the file was written
    void Odprikonfiguracijo1Click();
    // Open's steps after the dialog: also the file named on the command line.
    void OpenConfigurationFile(const QString& fileName);
    bool Novakonfiguracija1Click();             // true when the panels were reset
    void Izhod1Click();

    // ---------------------------------------------------------------- tform1_device.cpp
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
    void closeEvent(QCloseEvent* event) override;        // tform1_files.cpp
    bool event(QEvent* event) override;                  // tform1_shell.cpp (activation)

private:
    friend class DeviceOperation;
    friend struct TForm1TestAccess;   // tests/support/window_access.h

    void ConnectMenuCommands();                          // tform1.cpp
    // Runs a command; a ConversionError (or any other exception) that ends it is shown
    // by ShowException, and the window stays usable.
    void RunGuarded(const std::function<void()>& command);
    void ShowException(const std::exception& error);

    // ---- shell (tform1_shell.cpp) ----
    void BuildShell();
    void FormActivate();
    void StartAnimation();
    void StopAnimation();

    // ---- link operations (tform1_link.cpp) ----
    // Link operations, on qCOM with the status bar and progress bar of this window.
    void ApplyLinkSettings();
    void SendCommand(const QByteArray& Command, QByteArray& Reply);
    bool SendParameters(const QByteArray& Text);
    // Sends `Command`, hands each reply to `onReply` and shows its length; an empty first
    // reply earns a second attempt (the version query and the reset).
    void SendCommandTwice(const QByteArray& Command, const std::function<void(const QByteArray&)>& onReply);

    // ---- files (tform1_files.cpp) ----
    // The save question before New, Open, Read and Exit. True: the command goes on.
    // False: the user cancelled, or the save did not complete. A ConversionError of the
    // save passes through to the calling command.
    bool UnsavedChangesGuard();
    // The guard, then: an exchange with the module still waiting postpones the end.
    bool ExitMayEndNow();

    // ---- named steps of the device commands ----
    // How the version query tells the version it found: the label only (after a search
    // or a manual choice), or the label and a message box (the menu's query).
    enum class VersionNotice { LabelOnly, MessageBox };
    void QueryFirmwareVersion(VersionNotice notice);     // tform1_discovery.cpp
    // The write's read-back: the module's block when the reply holds one, else empty; the
    // panels stay as they are.
    QByteArray ReadBackAfterWrite();                     // tform1_device.cpp
    // GETPAR and what its reply holds.
    GetparReply AskForBlock();                           // tform1_device.cpp

    std::unique_ptr<WindowDialogs> ownDialogs_;
    WindowDialogs* dialogs_ = nullptr;
    std::unique_ptr<WindowLinkDisplay> linkDisplay_;
    bool modified_ = false;
    bool activated_ = false;
    int exchangeDepth_ = 0;
    int commandDepth_ = 0;      // commands inside RunGuarded; a wait may nest a second one
    bool quitPending_ = false;
    bool closingAllowed_ = false;
    QString statusText_;        // the last text of a device operation

    // ---- exchange helpers (tform1_link.cpp) ----
    void QuitIfPending();       // closes, queued, once no exchange and no command runs
    void EndProgram();          // closes the window, the last one, without asking

    // ---- busy and idle (tform1_shell.cpp), through DeviceOperation ----
    void BeginDeviceOperation();
    void EndDeviceOperation();
    void EndSearch();           // the end of a search or a manual choice of the port
    // The search is busy from its command until its timer has run the scan.
    std::unique_ptr<DeviceOperation> pendingSearch_;

    // ---- window shell helpers (tform1_shell.cpp) ----
    QVBoxLayout* clientColumn_ = nullptr;   // the labels on top, the panels below them
    void FitToContents();       // the laid-out contents' size, placed on the screen
    // Centred in the screen's free part, the frame included; smaller than the contents'
    // size where the screen is, with the panels scrolling.
    void PlaceOnScreen();
    bool fitted_ = false;
    QSize naturalSize_;

    // ---- the panels ----
    std::unique_ptr<ConfigurationPanels> panels_;

    // ---- the entry rules (tform1_rules.cpp) ----
    void ConnectPanelHandlers();
    void Edit_GSMNChange(int k);                 // Edit_GSM1Change .. Edit_GSM4Change, k 0-based
    void Edit_pinChange();
    void Edit_dostopChange();
    void Edit_vNsChange(int n);                  // Edit_v1sChange .. Edit_v8sChange, n 0-based
    void CheckBox_GNdsfMouseUp(int k);           // CheckBox_G1dsfMouseUp .. G4, k 0-based
    void CheckBox_GNdsfExit(int k);              // CheckBox_G1dsfExit .. G4, k 0-based
    void CheckBox_podv_p_sist_sExit();          // leaving it marks modified, as for every box
    void CheckBox_st_zvonenjMouseUp();
    void CheckBox_st_zvonenjExit();
    void ComboBox_st_zvonenjChange();
    void ComboBox_vNcrChange(int n);             // ComboBox_v1crChange .. v8, n 0-based
    void Edit_trajanje_govorne_zvezeChange();
    void CheckBox_vXxxxMouseUp();
    void CheckBox_vXxxxExit();
    // Puts the box's text through `filter` (FilterNumberText, FilterMessageText).
    void ApplyEntryFilter(NotifyingEdit* edit, FilterResult (*filter)(const std::string&));
    bool CheckSystemRecipients();

    // Declared last, so destroyed first: the handlers are cut off before the base classes
    // hide the window and delete the controls.
    ScopedConnections panelConnections_;
    // ---- end of panel helpers ----
};

}  // namespace kavlo
