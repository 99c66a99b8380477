#pragma once

#include "CoreTypes.h"
#include "Templates/TypeHash.h"
#include "Templates/UnrealTemplate.h"
#include <type_traits>
#include <utility>

template <typename... Types>
struct TTuple;

/** A key and a value: a tuple of two, whose elements are named Key and Value. */
template <typename KeyType, typename ValueType>
using TPair = TTuple<KeyType, ValueType>;

// A tuple is laid out as the engine lays it out: one base class per element, so that a pair's elements are the
// fields Key and Value of its first and second element's base.
namespace UE::Core::Private::Tuple
{
	enum EForwardingConstructor { ForwardingConstructor };

	template <typename T, uint32 Index, uint32 TupleSize>
	struct TTupleBaseElement
	{
		template <typename ArgType>
			requires(std::is_constructible_v<T, ArgType&&>)
		explicit TTupleBaseElement(EForwardingConstructor, ArgType&& Arg) : Value(Forward<ArgType>(Arg))
		{
		}

		TTupleBaseElement()
			requires(std::is_default_constructible_v<T>)
			: Value()
		{
		}

		TTupleBaseElement(TTupleBaseElement&&) = default;
		TTupleBaseElement(const TTupleBaseElement&) = default;
		TTupleBaseElement& operator=(TTupleBaseElement&&) = default;
		TTupleBaseElement& operator=(const TTupleBaseElement&) = default;

		T Value;
	};

	template <typename T>
	struct TTupleBaseElement<T, 0, 2>
	{
		template <typename ArgType>
			requires(std::is_constructible_v<T, ArgType&&>)
		explicit TTupleBaseElement(EForwardingConstructor, ArgType&& Arg) : Key(Forward<ArgType>(Arg))
		{
		}

		TTupleBaseElement()
			requires(std::is_default_constructible_v<T>)
			: Key()
		{
		}

		TTupleBaseElement(TTupleBaseElement&&) = default;
		TTupleBaseElement(const TTupleBaseElement&) = default;
		TTupleBaseElement& operator=(TTupleBaseElement&&) = default;
		TTupleBaseElement& operator=(const TTupleBaseElement&) = default;

		T Key;
	};

	/** The element an element's base holds, whichever name it has. */
	template <typename T, uint32 Index, uint32 TupleSize>
	const T& ElementOf(const TTupleBaseElement<T, Index, TupleSize>& Element)
	{
		return Element.Value;
	}

	template <typename T>
	const T& ElementOf(const TTupleBaseElement<T, 0, 2>& Element)
	{
		return Element.Key;
	}

	/** -1, 0 or 1 as A orders before, with or after B, by operator< alone. */
	template <typename T>
	int32 CompareElements(const T& A, const T& B)
	{
		return A < B ? -1 : (B < A ? 1 : 0);
	}

	template <typename Indices, typename... Types>
	struct TTupleBase;

	template <uint32... Indices, typename... Types>
	struct TTupleBase<std::integer_sequence<uint32, Indices...>, Types...> : TTupleBaseElement<Types, Indices, sizeof...(Types)>...
	{
		template <typename... ArgTypes>
		explicit TTupleBase(EForwardingConstructor, ArgTypes&&... Args)
			: TTupleBaseElement<Types, Indices, sizeof...(Types)>(ForwardingConstructor, Forward<ArgTypes>(Args))...
		{
		}

		TTupleBase() = default;
		TTupleBase(TTupleBase&&) = default;
		TTupleBase(const TTupleBase&) = default;
		TTupleBase& operator=(TTupleBase&&) = default;
		TTupleBase& operator=(const TTupleBase&) = default;

		friend bool operator==(const TTupleBase& A, const TTupleBase& B)
		{
			return ((ElementOf(static_cast<const TTupleBaseElement<Types, Indices, sizeof...(Types)>&>(A))
				== ElementOf(static_cast<const TTupleBaseElement<Types, Indices, sizeof...(Types)>&>(B))) && ...);
		}

		/** Orders by the first element, then the next, as the engine's tuples do. */
		friend bool operator<(const TTupleBase& A, const TTupleBase& B)
		{
			int32 Order = 0;
			((Order = Order != 0 ? Order : CompareElements(ElementOf(static_cast<const TTupleBaseElement<Types, Indices, sizeof...(Types)>&>(A)),
				ElementOf(static_cast<const TTupleBaseElement<Types, Indices, sizeof...(Types)>&>(B)))), ...);
			return Order < 0;
		}
	};

	/** The elements' hashes combined in order, as the engine combines a tuple's. */
	template <uint32... Indices, typename... Types>
	uint32 HashElements(const TTupleBase<std::integer_sequence<uint32, Indices...>, Types...>& Tuple)
	{
		const uint32 Hashes[] = {GetTypeHash(ElementOf(static_cast<const TTupleBaseElement<Types, Indices, sizeof...(Types)>&>(Tuple)))...};
		uint32 Hash = Hashes[0];
		for (uint32 Index = 1; Index < sizeof...(Types); ++Index)
		{
			Hash = HashCombineFast(Hash, Hashes[Index]);
		}
		return Hash;
	}
}

template <typename... Types>
struct TTuple : UE::Core::Private::Tuple::TTupleBase<std::make_integer_sequence<uint32, sizeof...(Types)>, Types...>
{
private:
	typedef UE::Core::Private::Tuple::TTupleBase<std::make_integer_sequence<uint32, sizeof...(Types)>, Types...> Super;

public:
	/** One argument for each element; explicit unless each converts to its element. */
	template <typename... ArgTypes>
		requires(sizeof...(ArgTypes) == sizeof...(Types) && (std::is_constructible_v<Types, ArgTypes&&> && ...))
	explicit(!(std::is_convertible_v<ArgTypes&&, Types> && ...)) TTuple(ArgTypes&&... Args)
		: Super(UE::Core::Private::Tuple::ForwardingConstructor, Forward<ArgTypes>(Args)...)
	{
	}

	TTuple() = default;
	TTuple(TTuple&&) = default;
	TTuple(const TTuple&) = default;
	TTuple& operator=(TTuple&&) = default;
	TTuple& operator=(const TTuple&) = default;
};

template <typename... Types>
	requires(sizeof...(Types) > 0)
FORCEINLINE uint32 GetTypeHash(const TTuple<Types...>& Tuple)
{
	return UE::Core::Private::Tuple::HashElements(Tuple);
}
