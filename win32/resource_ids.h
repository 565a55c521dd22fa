// SPDX-License-Identifier: MIT
// Resources of kavlo01.exe, shared by its resource script and its code.
#pragma once

#define kProgramIcon 1
