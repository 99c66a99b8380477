/*
 * Wraps an int32 in a distinct type whose arithmetic and comparisons act directly on Value, with
 * no range checks, so sums and differences must fit in an int32.
 */
#pragma once

#include "CoreTypes.h"
#include <type_traits>

/** A frame index or frame count. Only an int32 converts to it, so that no seconds value becomes a frame by accident. */
struct FFrameNumber
{
	constexpr FFrameNumber()
		: Value(0)
	{}

	/* T is deduced from the argument, so a float or int64 finds no matching constructor instead of
	   being narrowed silently. It stays implicit, so an int32 can be passed where a frame is
	   expected. */
	template <typename T, typename = std::enable_if_t<std::is_same_v<T, int32>>>
	constexpr FFrameNumber(T InValue)
		: Value(InValue)
	{}

	FFrameNumber& operator+=(FFrameNumber RHS) { Value += RHS.Value; return *this; }
	FFrameNumber& operator-=(FFrameNumber RHS) { Value -= RHS.Value; return *this; }

	friend bool operator==(FFrameNumber A, FFrameNumber B) { return A.Value == B.Value; }
	friend bool operator!=(FFrameNumber A, FFrameNumber B) { return A.Value != B.Value; }
	friend bool operator<(FFrameNumber A, FFrameNumber B) { return A.Value < B.Value; }
	friend bool operator>(FFrameNumber A, FFrameNumber B) { return A.Value > B.Value; }
	friend bool operator<=(FFrameNumber A, FFrameNumber B) { return A.Value <= B.Value; }
	friend bool operator>=(FFrameNumber A, FFrameNumber B) { return A.Value >= B.Value; }

	/* As a non-member, it also converts an int32 on the left, as in 1 + Frame. */
	friend FFrameNumber operator+(FFrameNumber A, FFrameNumber B) { return FFrameNumber(A.Value + B.Value); }
	friend FFrameNumber operator-(FFrameNumber A, FFrameNumber B) { return FFrameNumber(A.Value - B.Value); }

	int32 Value;
};
