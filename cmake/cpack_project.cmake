# SPDX-License-Identifier: MIT
# Read by cpack before it packs: the package's file times are the date of the sources
# found at configure time, unless the caller sets SOURCE_DATE_EPOCH itself.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} ${CPACK_KAVLO_SOURCE_DATE_EPOCH})
endif()
