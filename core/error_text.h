// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors
//
// What the error box says for a failure.
#pragma once

#include <QString>

namespace tarvelin {

// The failure's message with a full stop appended, unless it is empty or its last character is
// at or below '.' in code.
QString ErrorBoxText(const QString& message);

} // namespace tarvelin
