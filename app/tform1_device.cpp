// SPDX-License-Identifier: MIT
// Writing the configuration to the module (verified by reading it back) and reading the
// module's configuration into the panels.
#include <QProgressBar>

#include "app/block_bytes.h"
#include "app/configuration_panels.h"
#include "app/device_operation.h"
#include "app/module_texts.h"
#include "app/tform1.h"
#include "app/widgets/notifying_edit.h"
#include "app/write_refusal_text.h"
#include "serial/getpar_reply.h"
#include "serial/link_operations.h"
#include "serial/module_protocol.h"

namespace kavlo {
namespace {

const QString kShortReply =
    QStringLiteral(" (odgovor KAVLO-01 ne vsebuje celotnega bloka parametrov, nastavitve niso spremenjene)");

// After the message box the field it named takes what the user types next, its text
// selected to be typed over.
void FocusForCorrection(NotifyingEdit* field) {
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
}

}  // namespace

void TForm1::PrenospodatkovvKAVLO011Click() {
    const DeviceOperation write(*this);
    panels_->clearUnavailableRecipients();
    const WriteRefusal refusal = panels_->refusalBeforeWrite();
    if (refusal != WriteRefusal::None) {
        dialogs().message(MessageKind::Error, WriteRefusalText(refusal));
        FocusForCorrection(panels_->refusedField(refusal));
        return;
    }

    StopAnimation();
    ProgressBar1->setValue(0);
    ProgressBar1->setVisible(true);
    const QByteArray writeBlock = BlockBytes(BuildParameterBlock(BlockMode::Device));
    // A byte that could not be written stops the upload; the read-back below then
    // finds the module's old or partial block and the write is reported as failed.
    SendParameters(kStoreParameters + writeBlock);
    ProgressBar1->setVisible(false);

    const QByteArray readBack = ReadBackAfterWrite();
    const bool written = readBack == writeBlock;
    dialogs().message(written ? MessageKind::Information : MessageKind::Error,
                      written ? kWriteSucceeded : kWriteFailed);
}

void TForm1::PrenospodatkovizKAVLO011Click() {
    // Before a read into the panels the user may keep his edits (Cancel).
    if (!UnsavedChangesGuard()) return;

    const DeviceOperation read(*this);
    const GetparReply reply = AskForBlock();
    const QString count = kReadCountText + QString::number(reply.count);
    if (reply.usable && reply.block.size() < qsizetype(kBlockSize)) {
        SetStatusText(count + kShortReply);
    } else if (!reply.usable || ApplyParameterBlock(BlockMode::Device, reply.block)) {
        SetStatusText(count);
    }   // else decoding stopped at a damaged message and said so; no count then
}

GetparReply TForm1::AskForBlock() {
    QByteArray raw;
    SendCommand(kGetParameters, raw);
    return InterpretGetparReply(raw);
}

QByteArray TForm1::ReadBackAfterWrite() {
    // The save question comes as before every read, but the read-back goes on whatever
    // the answer, as it does not touch the panels.
    UnsavedChangesGuard();

    const DeviceOperation read(*this);
    const GetparReply reply = AskForBlock();
    SetStatusText(kReadCountText + QString::number(reply.count));
    return reply.usable ? reply.block : QByteArray();
}

}  // namespace kavlo
