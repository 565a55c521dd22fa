// SPDX-License-Identifier: MIT
// Resources of kavlo01.exe, shared by its resource script and its code.
#pragma once

#define kProgramIcon 1
// The clip of a folder being searched in shell32.dll.
#define kFindFolderClip 150
