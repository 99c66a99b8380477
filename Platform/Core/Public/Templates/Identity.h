#pragma once

// The type it is given: as a parameter's type it keeps template argument deduction away from that parameter.
template <typename T>
struct TIdentity
{
	using Type = T;
	using type = T;
};

template <typename T>
using TIdentity_T = typename TIdentity<T>::Type;
