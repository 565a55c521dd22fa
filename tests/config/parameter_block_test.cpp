#include <gtest/gtest.h>
#include "config/parameter_block.h"
TEST(Placeholder, Builds) { EXPECT_EQ(kavlo::EncodeParameterBlock(kavlo::NewConfiguration(), kavlo::BlockMode::Device)[254], 0xCA); }
