// SPDX-License-Identifier: MIT
// Finding the module: the automatic search over COM1 to COM4, the manual choice of a
// port, and the firmware-version command that both run once the module is found.
#include <QLabel>
#include <QStatusBar>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/cp1250_text.h"
#include "app/device_operation.h"
#include "app/palette_colours.h"
#include "app/port_failure_texts.h"
#include "app/shell_texts.h"
#include "app/tform1.h"
#include "app/widgets/sunken_status_bar.h"
#include "os/com_port_binding.h"
#include "os/com_port_map.h"
#include "serial/link_operations.h"
#include "serial/module_protocol.h"
#include "serial/module_search.h"
#include "serial/open_failure.h"
#include "serial/serial_log.h"
#include "serial/tqccom32.h"

namespace kavlo {

namespace {

// The full reasons of the ports that could not be opened, under the link label and as
// its tooltip; none for an empty text.
void ShowPortReasons(TForm1& form, const QString& reasons) {
    form.LabelPort->setToolTip(reasons);
    form.LabelPortReasons->setText(reasons);
    form.LabelPortReasons->setVisible(!reasons.isEmpty());
}

// `device`: the device behind the COM number, shown as the label's tooltip, since the
// label's own text names only the COM number. A new link status ends the reasons of the
// last one.
void ShowLinkStatus(TForm1& form, const QString& text, const QColor& colour, const QString& device = QString()) {
    ShowPortReasons(form, QString());
    SetLabelTextColour(form.LabelPort, colour);
    form.LabelPort->setText(text);
    form.LabelPort->setToolTip(device);
}

// After a search or manual choice without module: the ports that exist but could not be
// opened when last tried, and why: in the status bar as far as it has room, in full as
// the link label's and the bar's tooltip and in the log.
void TellUnopenablePorts(TForm1& form) {
    std::vector<std::pair<int, OpenFailure>> failures;
    for (int n = 1; n <= kComPortCount; ++n) {
        const OpenFailure failure = form.qCOM->LastOpenFailure(n);
        if (DeviceExistsButFailed(failure)) failures.emplace_back(n, failure);
    }
    if (failures.empty()) return;
    const PortFailureTexts texts =
        DescribeUnopenablePorts(failures, form.StatusBar1->fontMetrics(), StatusMessageWidth(form.StatusBar1));
    form.SetStatusText(texts.status, texts.full);
    ShowPortReasons(form, texts.full);
    // In the log too, where the command can be copied from.
    for (const QString& line : texts.full.split(QLatin1Char('\n'))) qCInfo(lcSerial).noquote() << line;
}

}  // namespace

void TForm1::PoisciKAVLO011Click() {
    ShowLinkStatus(*this, kSearchingText, kSearchingColour);
    // A search still waiting for its timer ends before this one begins, so the window
    // stays busy until this one's scan.
    pendingSearch_.reset();
    pendingSearch_ = std::make_unique<DeviceOperation>(*this, DeviceOperation::Ending::SearchEnded);
    // The delay lets the label, the menu and the animation show before the scan blocks.
    TimerActivation->start();
}

void TForm1::TimerActivationTimer() {
    TimerActivation->stop();
    // The search's busy state ends with the scan, however it ends; the version query, if
    // the module was found, has already enabled the module commands.
    const std::unique_ptr<DeviceOperation> search = std::move(pendingSearch_);
    FindDevice();
}

void TForm1::FindDevice() {
    ApplyLinkSettings();
    // Each COM number stays the device found now until the next search or manual choice.
    qCOM->SetPortBinding(BindComPorts());
    const std::int32_t port = ScanForModule(*qCOM, 1, kComPortCount);
    if (port == -1) {
        ShowLinkStatus(*this, kNotConnectedText, kNotFoundColour);
        TellUnopenablePorts(*this);
        SetModuleCommandsEnabled(false);
        return;
    }
    ShowLinkStatus(*this, kConnectedText + QString::number(port), kFoundBySearchColour,
                   qCOM->DevicePath(port));
    SetModuleCommandsEnabled(true);
    QueryFirmwareVersion(VersionNotice::LabelOnly);
}

void TForm1::RocnodolociCOMport1Click() {
    // Without the module the module commands stay disabled, also when it had been found
    // before.
    DeviceOperation choice(*this, DeviceOperation::Ending::SearchEnded);
    LabelPort->clear();
    ShowPortReasons(*this, QString());
    qCOM->SetPortBinding(BindComPorts());
    if (!qCOM->PickPort()) {
        TellUnopenablePorts(*this);
        return;
    }
    // No link settings first: qCOM keeps the line settings of its last exchange.
    const std::int32_t port = qCOM->Port();
    if (ScanForModule(*qCOM, port, port) == -1) {
        ShowLinkStatus(*this, kNotConnectedText, kNotFoundColour);
        TellUnopenablePorts(*this);
        return;
    }
    ShowLinkStatus(*this, kConnectedText + QString::number(qCOM->Port()), kFoundByHandColour,
                   qCOM->DevicePath(qCOM->Port()));
    QueryFirmwareVersion(VersionNotice::LabelOnly);
    choice.setEnding(DeviceOperation::Ending::Idle);
}

void TForm1::VerzijaprogramskeopremeKAVLO011Click() { QueryFirmwareVersion(VersionNotice::MessageBox); }

void TForm1::QueryFirmwareVersion(VersionNotice notice) {
    const DeviceOperation query(*this);
    SendCommandTwice(kVersionQuery, [&](const QByteArray& reply) {
        if (!IsFirmwareReply(reply)) return;
        const QByteArray raw = FirmwareVersionText(reply);
        const QString version = FromCp1250(std::string(raw.constData(), raw.size()));
        Label1->setText(kTitleLabelText + QStringLiteral(" v") + version);
        if (notice == VersionNotice::MessageBox) {
            dialogs().message(MessageKind::Plain,
                              QStringLiteral("\n\rVerzija programske opreme KAVLO-01 je ") + version +
                                  QStringLiteral("\n\r"));
        }
    });
}

}  // namespace kavlo
