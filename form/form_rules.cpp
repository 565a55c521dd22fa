// SPDX-License-Identifier: MIT
// The entry rules of the panels: every change marks the configuration modified first;
// number boxes keep digits only, message boxes lose the letters č ć š ž đ, the GSM
// enabling cascade opens what the entered numbers allow, at least one GSM number keeps
// the right to system messages, and the ring count is offered only while listen-in is on.
// Also the record made from the panels and shown on them, and a block spread over them.
#include <algorithm>
#include <cstring>

#include "config/entry_filters.h"
#include "config/field_conversion.h"
#include "config/panel_states.h"
#include "config/recipients.h"
#include "form/form.h"
#include "texts/cp1250_text.h"
#include "texts/module_texts.h"

namespace kavlo::form {

namespace {

constexpr std::string_view kSystemRecipientWarning =
    "OPOZORILO: Dstop do sistemskih funkcij mora biti omogočen vsaj na eni GSM številki!";

Control Gsm(int k) { return {FieldId::GsmNumber, {-1, k}}; }
Control SystemTo(int k) { return {FieldId::SystemMessageTo, {-1, k}}; }
Control SendTo(int n, int k) { return {FieldId::SendTo, {n, k}}; }
Control OfInput(FieldId id, int n) { return {id, {n, -1}}; }

bool IsNumberBox(FieldId id) { return id == FieldId::GsmNumber || id == FieldId::Pin || id == FieldId::AccessCode; }

std::string Cp1250(const std::string& text) { return texts::Utf8ToCp1250(text); }

}  // namespace

// ---------------------------------------------------------------- text events

void Form::textChanged(Control control, std::string_view text) {
    // The text the form holds already: the echo of its own setText.
    if (state(control).text == text) return;
    enterText(control, std::string(text));
}

void Form::enterText(Control control, std::string text) {
    slot(control).text = std::move(text);
    switch (control.id) {
        case FieldId::GsmNumber:
            // Each step of the cascade runs the next number's rules in full.
            for (int k = control.place.gsm; k < kGsmNumbers; ++k) {
                markModified();
                applyFilter(Gsm(k));
                applyGsmStates(k);
            }
            break;
        case FieldId::Pin:
        case FieldId::AccessCode:
        case FieldId::Message:
            markModified();
            applyFilter(control);
            break;
        case FieldId::CallMinutes: markModified(); break;
        default: break;   // the combo boxes' texts set by the form itself
    }
}

void Form::applyFilter(Control control) {
    const std::string bytes = Cp1250(state(control).text);
    const FilterResult result = IsNumberBox(control.id) ? FilterNumberText(bytes) : FilterMessageText(bytes);
    if (!result.changed) return;
    setText(control, texts::Cp1250ToUtf8(result.text), result.caret);
}

std::string Form::pasteFit(Control control, std::string_view pasted) const {
    const std::string bytes = texts::Utf8ToCp1250(pasted);
    if (IsNumberBox(control.id)) return texts::Cp1250ToUtf8(DigitsOf(bytes));
    if (control.id == FieldId::Message) return texts::Cp1250ToUtf8(WithPlainLetters(bytes));
    return std::string(pasted);
}

void Form::stepped(Control control, int steps) {
    if (control.id != FieldId::CallMinutes || steps == 0) return;
    int value = kFirstCallMinutes;
    try {
        value = ParseWholeNumber(Cp1250(state(control).text), FieldName(FieldId::CallMinutes));
    } catch (const ConversionError&) {
        // A box without a number steps from the first value.
    }
    value = std::clamp(value + steps, kFirstCallMinutes, kLastCallMinutes);
    const std::string text = std::to_string(value);
    if (text == state(control).text) return;
    setText(control, text);
    enterText(control, text);
}

// ---------------------------------------------------------------- the GSM cascade

void Form::applyGsmStates(int k) {
    Configuration numbers;
    for (int j = 0; j < kGsmNumbers; ++j) numbers.gsmNumber[j] = Cp1250(state(Gsm(j)).text);
    const PanelStates states = EnableStates(numbers);
    const bool usable = states.gsmNumberUsable[k];

    if (k + 1 < kGsmNumbers) setEnabled(Gsm(k + 1), states.gsmNumberOpen[k + 1]);
    setEnabled(SystemTo(k), usable);
    if (!usable) {
        // Number 1 keeps its tick: without numbers, system messages still go to it.
        if (k > 0) setChecked(SystemTo(k), false);
        if (k + 1 < kGsmNumbers) {
            setChecked(SystemTo(k + 1), false);
            setEnabled(SystemTo(k + 1), states.gsmNumberUsable[k + 1]);
        }
    }
    for (int n = 0; n < kInputs; ++n) setEnabled(SendTo(n, k), usable);
    if (k == 0) {
        for (int n = 0; n < kInputs; ++n) {
            for (FieldId id : {FieldId::Message, FieldId::RepeatAlert, FieldId::RepeatCancel, FieldId::LongDelay})
                setEnabled(OfInput(id, n), states.inputsOpen);
        }
    }
}

void Form::applyRingCountState() {
    Configuration listenIn;
    listenIn.listenIn = state({FieldId::ListenIn}).checked;
    setEnabled({FieldId::RingCount}, EnableStates(listenIn).ringCountOpen);
}

// ---------------------------------------------------------------- check boxes

void Form::clicked(Control control, bool checked) {
    // A change the user makes to any box counts at once, wherever the focus goes next;
    // the rules follow on the release or when the focus leaves the box.
    slot(control).checked = checked;
    markModified();
}

void Form::mouseUp(Control control) {
    // The box of duplicated system messages shares the rule of number 1's box.
    if (control.id == FieldId::DuplicateSystemMessages) control = SystemTo(0);
    checkBoxRule(control);
}

void Form::focusLeft(Control control) {
    // Passing through the box of duplicated system messages marks the configuration
    // modified, as for every other box.
    checkBoxRule(control);
}

void Form::checkBoxRule(Control control) {
    markModified();
    switch (control.id) {
        case FieldId::SystemMessageTo:
            if (!checkSystemRecipients()) setChecked(control, true);
            break;
        case FieldId::ListenIn: applyRingCountState(); break;
        default: break;
    }
}

bool Form::anySystemRecipient() const {
    for (int k = 0; k < kGsmNumbers; ++k)
        if (state(SystemTo(k)).checked) return true;
    return false;
}

bool Form::checkSystemRecipients() {
    if (anySystemRecipient()) return true;
    face_.ask(MessageKind::Warning, kSystemRecipientWarning);
    return false;
}

// ---------------------------------------------------------------- combo boxes

void Form::comboEdited(Control control, std::string_view text) {
    slot(control).text = std::string(text);
    markModified();
}

void Form::comboPicked(Control control, std::string_view text) { comboEdited(control, text); }

// ---------------------------------------------------------------- record <-> controls

Configuration Form::configuration() const {
    Configuration c;
    // Texts as they stand: the entry rules have already shaped them.
    c.pin = Cp1250(state({FieldId::Pin}).text);
    c.accessCode = Cp1250(state({FieldId::AccessCode}).text);
    for (int k = 0; k < kGsmNumbers; ++k) {
        c.gsmNumber[k] = Cp1250(state(Gsm(k)).text);
        c.systemMessageTo[k] = state(SystemTo(k)).checked;   // enabled or not
    }
    c.duplicateSystemMessages = state({FieldId::DuplicateSystemMessages}).checked;
    c.listenIn = state({FieldId::ListenIn}).checked;
    // Read even with listen-in off, although the block then stores 0.
    c.ringCount = ParseByteNumber(Cp1250(state({FieldId::RingCount}).text), FieldName(FieldId::RingCount));
    c.callMinutes = ParseByteNumber(Cp1250(state({FieldId::CallMinutes}).text), FieldName(FieldId::CallMinutes));
    for (int n = 0; n < kInputs; ++n) {
        InputSetting& in = c.input[n];
        in.message = Cp1250(state(OfInput(FieldId::Message, n)).text);
        for (int k = 0; k < kGsmNumbers; ++k) in.sendTo[k] = state(SendTo(n, k)).checked;
        in.repeatAlert = state(OfInput(FieldId::RepeatAlert, n)).checked;
        in.repeatCancel = state(OfInput(FieldId::RepeatCancel, n)).checked;
        const Control delay = OfInput(FieldId::LongDelay, n);
        in.longDelay = ParseDelayText(Cp1250(state(delay).text), FieldName(delay.id, delay.place));
    }
    return c;
}

void Form::show(const Configuration& c) {
    // Texts run their entry rules, as typed ones do, when they differ from what the box
    // holds; ticks are set directly, so the recipient rule does not run. Number 1 comes
    // before the others, so the cascade starts from it.
    auto enter = [this](Control control, const std::string& text) {
        if (state(control).text == text) return;
        setText(control, text);
        enterText(control, text);
    };
    auto combo = [this](Control control, const std::string& text) {
        if (state(control).text != text) setText(control, text);
    };
    enter({FieldId::Pin}, texts::Cp1250ToUtf8(c.pin));
    enter({FieldId::AccessCode}, texts::Cp1250ToUtf8(c.accessCode));
    for (int k = 0; k < kGsmNumbers; ++k) enter(Gsm(k), texts::Cp1250ToUtf8(c.gsmNumber[k]));
    for (int k = 0; k < kGsmNumbers; ++k) setChecked(SystemTo(k), c.systemMessageTo[k]);
    setChecked({FieldId::ListenIn}, c.listenIn);
    combo({FieldId::RingCount}, std::to_string(c.ringCount));
    setEnabled({FieldId::RingCount}, EnableStates(c).ringCountOpen);
    enter({FieldId::CallMinutes}, std::to_string(c.callMinutes));
    setChecked({FieldId::DuplicateSystemMessages}, c.duplicateSystemMessages);
    for (int n = 0; n < kInputs; ++n) {
        const InputSetting& in = c.input[n];
        enter(OfInput(FieldId::Message, n), texts::Cp1250ToUtf8(in.message));
        for (int k = 0; k < kGsmNumbers; ++k) setChecked(SendTo(n, k), in.sendTo[k]);
        setChecked(OfInput(FieldId::RepeatAlert, n), in.repeatAlert);
        setChecked(OfInput(FieldId::RepeatCancel, n), in.repeatCancel);
        combo(OfInput(FieldId::LongDelay, n), in.longDelay ? "10s" : "1s");
    }
}

bool Form::applyBlock(BlockMode mode, std::string_view bytes) {
    if (!newConfiguration()) return false;

    ParameterBlock block{};   // a short text is extended with 0
    std::memcpy(block.data(), bytes.data(), std::min(bytes.size(), kBlockSize));
    const DecodeResult decoded = DecodeParameterBlock(block, mode);
    // A decode stopped at a damaged message leaves what follows it as in a new
    // configuration, which is what the panels then show.
    show(decoded.configuration);
    if (decoded.error) {
        face_.ask(MessageKind::Error, *decoded.error);
        return false;
    }
    if (!decoded.checksumOk) face_.ask(MessageKind::Error, texts::kParameterError);
    clearModified();
    return true;
}

// ---------------------------------------------------------------- the write's rules

WriteRefusal Form::refusalBeforeWrite() const {
    // The record's rule, which the command line applies too, on the fields it decides on:
    // no other field's check (a ring count that is no number) comes before it.
    Configuration checked;
    checked.gsmNumber[0] = Cp1250(state(Gsm(0)).text);
    checked.pin = Cp1250(state({FieldId::Pin}).text);
    checked.accessCode = Cp1250(state({FieldId::AccessCode}).text);
    return RefusalBeforeWrite(checked);
}

void Form::clearUnavailableRecipients() {
    // Only what the rule decides on is read, so no other field's check comes before the
    // write's own.
    Configuration recipients;
    for (int k = 0; k < kGsmNumbers; ++k) recipients.gsmNumber[k] = Cp1250(state(Gsm(k)).text);
    for (int n = 0; n < kInputs; ++n)
        for (int k = 0; k < kGsmNumbers; ++k) recipients.input[n].sendTo[k] = state(SendTo(n, k)).checked;
    ClearUnavailableRecipients(recipients);
    for (int n = 0; n < kInputs; ++n)
        for (int k = 0; k < kGsmNumbers; ++k)
            if (!recipients.input[n].sendTo[k]) setChecked(SendTo(n, k), false);
}

}  // namespace kavlo::form
