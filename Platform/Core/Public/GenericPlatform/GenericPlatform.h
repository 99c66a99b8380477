#pragma once

// The character types every platform starts from. UTF-8 code units have a type of their own, distinct from
// ANSICHAR and from every integer type: an int does not become one without a cast, so text of one encoding is not
// taken for the other by overload or by accident.
struct FGenericPlatformTypes
{
	enum UTF8CHAR : unsigned char {};
};
