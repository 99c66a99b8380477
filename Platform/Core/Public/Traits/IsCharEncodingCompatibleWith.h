#pragma once

#include "CoreTypes.h"
#include <type_traits>

/**
 * Whether text in the character type SrcEncoding can be read as DestEncoding as it stands: the same type, or ASCII
 * read as UTF-8 (not the other way round).
 */
template <typename SrcEncoding, typename DestEncoding>
struct TIsCharEncodingCompatibleWith
{
	static constexpr bool Value = std::is_same_v<std::remove_cv_t<SrcEncoding>, std::remove_cv_t<DestEncoding>>
		|| (std::is_same_v<std::remove_cv_t<SrcEncoding>, ANSICHAR> && std::is_same_v<std::remove_cv_t<DestEncoding>, UTF8CHAR>);
};

template <typename SrcEncoding>
using TIsCharEncodingCompatibleWithTCHAR = TIsCharEncodingCompatibleWith<SrcEncoding, TCHAR>;
