#pragma once

#include "CoreTypes.h"

// The string view names, declared without the view itself, so a header can name a view in a declaration.
template <typename CharType>
class TStringView;

using FStringView = TStringView<TCHAR>;
using FAnsiStringView = TStringView<ANSICHAR>;
using FWideStringView = TStringView<WIDECHAR>;
