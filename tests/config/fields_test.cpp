// SPDX-License-Identifier: MIT
// The table of the configuration's fields: each field reads and sets its own place in the
// record and no other, and carries the path and label the command line and the window show.
#include <gtest/gtest.h>

#include <set>

#include "config/fields.h"

namespace kavlo {
namespace {

// A value of the field's type that differs from what a new record holds there.
FieldValue Other(const Field& field, const Configuration& c) {
    const FieldValue now = field.get(c);
    if (const auto* flag = std::get_if<bool>(&now)) return !*flag;
    if (const auto* number = std::get_if<int>(&now)) return *number + 7;
    return std::get<std::string>(now) + "9";
}

TEST(FieldsTest, EachFieldSetsItsOwnPlaceOnly) {
    const Configuration start = NewConfiguration();
    for (const Field& field : ConfigurationFields()) {
        Configuration c = start;
        const FieldValue value = Other(field, start);
        field.set(c, value);
        EXPECT_EQ(field.get(c), value) << field.path();
        EXPECT_NE(c, start) << field.path();
        for (const Field& other : ConfigurationFields()) {
            if (other.path() == field.path()) continue;
            EXPECT_EQ(other.get(c), other.get(start)) << field.path() << " moved " << other.path();
        }
    }
}

TEST(FieldsTest, EveryFieldOnceWithItsTypeOfValue) {
    EXPECT_EQ(ConfigurationFields().size(), 4u + 4u + 6u + 8u * (1u + 4u + 3u));
    std::set<std::string> paths, labels;
    for (const Field& field : ConfigurationFields()) {
        EXPECT_TRUE(paths.insert(field.path()).second) << field.path();
        EXPECT_TRUE(labels.insert(field.label()).second) << field.label();
        const FieldValue value = field.get(NewConfiguration());
        switch (field.row->type) {
            case FieldType::Digits:
            case FieldType::Text: EXPECT_TRUE(std::holds_alternative<std::string>(value)) << field.path(); break;
            case FieldType::Flag:
            case FieldType::Delay: EXPECT_TRUE(std::holds_alternative<bool>(value)) << field.path(); break;
            case FieldType::Number: EXPECT_TRUE(std::holds_alternative<int>(value)) << field.path(); break;
        }
    }
}

TEST(FieldsTest, PathsAndLabelsAsTheProgramsShowThem) {
    struct Case {
        FieldId id;
        FieldPlace place;
        const char* path;
        const char* label;
    };
    const Case cases[] = {
        {FieldId::GsmNumber, {-1, 2}, "gsmNumber[2]", "GSM številka 3"},
        {FieldId::SystemMessageTo, {-1, 0}, "systemMessageTo[0]", "GSM1, dostop do sistemskih funkcij"},
        {FieldId::DuplicateSystemMessages, {}, "duplicateSystemMessages", "podvojeno pošiljanje sistemskih sporočil"},
        {FieldId::CallMinutes, {}, "callMinutes", "trajanje govorne zveze (v min)"},
        {FieldId::AccessCode, {}, "accessCode", "koda za dostop do sistemskih funkcij"},
        {FieldId::Message, {3, -1}, "input[3].message", "vhod 4, sporočilo"},
        {FieldId::SendTo, {7, 1}, "input[7].sendTo[1]", "vhod 8, GSM2"},
        {FieldId::LongDelay, {0, -1}, "input[0].longDelay", "vhod 1, zakasnitev odziva vhoda"},
    };
    for (const Case& c : cases) {
        const Field field{&RowOf(c.id), c.place};
        EXPECT_EQ(field.path(), c.path);
        EXPECT_EQ(field.label(), c.label);
        EXPECT_EQ(FieldLabel(c.id, c.place), c.label);
    }
}

// The names a value that cannot be read is reported under: shorter than the label where the
// label carries a unit or a longer wording, and numbered by input.
TEST(FieldsTest, NamesInMessages) {
    struct Case {
        FieldId id;
        FieldPlace place;
        const char* name;
    };
    const Case cases[] = {
        {FieldId::RingCount, {}, "število zvonenj"},
        {FieldId::CallMinutes, {}, "trajanje govorne zveze"},
        {FieldId::LongDelay, {0, -1}, "zakasnitev 1. vhoda"},
        {FieldId::LongDelay, {7, -1}, "zakasnitev 8. vhoda"},
        {FieldId::Pin, {}, "koda PIN"},
        {FieldId::Message, {2, -1}, "vhod 3, sporočilo"},
    };
    for (const Case& c : cases) EXPECT_EQ(FieldName(c.id, c.place), c.name) << c.name;
}

// The pads of a short code are the block's, not the user's: a code is shown and compared
// without them.
TEST(FieldsTest, CodesWithoutTheirPads) {
    Configuration c = NewConfiguration();
    c.pin = "12\xFF\xFF";
    c.accessCode = "\xFF\xFF\xFF\xFF";
    EXPECT_EQ(std::get<std::string>(Field{&RowOf(FieldId::Pin), {}}.get(c)), "12");
    EXPECT_EQ(std::get<std::string>(Field{&RowOf(FieldId::AccessCode), {}}.get(c)), "");
    EXPECT_EQ(CodeWithoutPads("1\xFF" "2"), "1\xFF" "2");
}

}  // namespace
}  // namespace kavlo
