// SPDX-License-Identifier: MIT
// Resetting the module, and the About box.
#include <QAction>
#include <QLabel>

#include "app/device_operation.h"
#include "app/module_texts.h"
#include "app/shell_texts.h"
#include "app/tform1.h"
#include "program_version.h"
#include "serial/module_protocol.h"

namespace kavlo {

namespace {
const QString kBreak = QStringLiteral("\n\r");
const QString kFirstAuthorLine = QStringLiteral("Avtor: razvojna ekipa Konfigurator KAVLO-01");
const QString kSecondAuthorLine = QStringLiteral("Program za nastavljanje GSM modula KAVLO-01");
}  // namespace

void TForm1::ResetiranjeKAVLO011Click() {
    {
        const DeviceOperation reset(*this);
        SendCommandTwice(kResetCommand, [&](const QByteArray& reply) {
            // The module greets with its presence text once it has restarted.
            if (reply.contains(kPresenceText)) {
                dialogs().message(MessageKind::Plain, kResetDone);
            }
        });
    }
    // The module has to be found again after a reset, whatever it answered.
    SetModuleCommandsEnabled(false);
    LabelPort->clear();
    LabelPort->setToolTip(QString());
    Label1->setText(kTitleLabelText);
}

void TForm1::Oavtorju1Click() {
    const QString text = kBreak + QStringLiteral("KAVLO-01") + kBreak + kFirstAuthorLine + kBreak + kBreak +
                         kProgramTitle + QStringLiteral(" v") + QString::fromLatin1(kProgramVersion) + kBreak + kSecondAuthorLine + kBreak;
    dialogs().message(MessageKind::Plain, text);
}

}  // namespace kavlo
