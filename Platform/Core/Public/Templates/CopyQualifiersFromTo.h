#pragma once

/** To with the const and volatile qualifiers of From: TCopyQualifiersFromTo_T<const A, B> is const B. */
template <typename From, typename To>
struct TCopyQualifiersFromTo
{
	using Type = To;
};
template <typename From, typename To>
struct TCopyQualifiersFromTo<const From, To>
{
	using Type = const To;
};
template <typename From, typename To>
struct TCopyQualifiersFromTo<volatile From, To>
{
	using Type = volatile To;
};
template <typename From, typename To>
struct TCopyQualifiersFromTo<const volatile From, To>
{
	using Type = const volatile To;
};

template <typename From, typename To>
using TCopyQualifiersFromTo_T = typename TCopyQualifiersFromTo<From, To>::Type;
