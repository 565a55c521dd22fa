// SPDX-License-Identifier: MIT
// A started form on a recording face and a scripted port, and the controls by name.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "form/form.h"
#include "tests/form/recording_face.h"
#include "tests/form/scripted_port.h"

namespace kavlo::form {

inline Control Gsm(int k) { return {FieldId::GsmNumber, {-1, k}}; }
inline Control SystemTo(int k) { return {FieldId::SystemMessageTo, {-1, k}}; }
inline Control SendTo(int n, int k) { return {FieldId::SendTo, {n, k}}; }
inline Control OfInput(FieldId id, int n) { return {id, {n, -1}}; }
inline const Control kPin{FieldId::Pin};
inline const Control kAccessCode{FieldId::AccessCode};
inline const Control kListenIn{FieldId::ListenIn};
inline const Control kRingCount{FieldId::RingCount};
inline const Control kCallMinutes{FieldId::CallMinutes};
inline const Control kDuplicate{FieldId::DuplicateSystemMessages};

inline constexpr const char* kNumber1 = "38641123456";
inline constexpr const char* kNumber2 = "38641654321";

class FormTest : public ::testing::Test {
protected:
    FormTest() {
        form.start();
        face.clear();
    }
    ~FormTest() override { EXPECT_FALSE(face.questionsLeft()) << "a scripted answer was not asked for"; }

    // What a user does to make the configuration writable.
    void enterWritable() {
        form.textChanged(Gsm(0), kNumber1);
        form.textChanged(kPin, "1234");
        form.textChanged(kAccessCode, "5678");
    }
    // The module found by a search, the module commands open.
    void findModule() {
        form.command(Command::Search);
        form.timerTick(Timer::Search);
        ASSERT_TRUE(form.commandEnabled(Command::Write));
        face.clear();
        port.frames.clear();
    }

    RecordingFace face;
    ScriptedPort port;
    Form form{face, port, "1.0.1"};
};

}  // namespace kavlo::form
