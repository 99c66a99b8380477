#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/ContainersFwd.h"
#include "Misc/AssertionMacros.h"
#include <algorithm>
#include <limits>
#include <type_traits>
#include <utility>

namespace UE::Core::ArrayView::Private
{
	// Whether a view of ElementType may point at elements of type T: only by adding const, never from a derived class
	// (the extra level of pointer rules that out, as elements of a derived type lie at another stride).
	template <typename T, typename ElementType>
	constexpr bool TIsCompatibleElementType_V = std::is_convertible_v<T**, ElementType* const*>;

	// A contiguous range the view can take: one that gives its data and its count, with compatible elements.
	template <typename RangeType, typename ElementType>
	concept CCompatibleRange = requires(RangeType& Range) {
		Range.GetData();
		Range.Num();
	} && TIsCompatibleElementType_V<std::remove_pointer_t<decltype(std::declval<RangeType&>().GetData())>, ElementType>;
}

// Non-owning view of contiguous elements with the engine's interface: signed indices, range-checked access.
template <typename InElementType, typename InSizeType>
class TArrayView
{
public:
	using ElementType = InElementType;
	using SizeType = InSizeType;

	static_assert(std::is_signed_v<SizeType>, "TArrayView only supports signed index types");

	TArrayView(const TArrayView&) = default;
	TArrayView& operator=(const TArrayView&) = default;
	~TArrayView() = default;

	TArrayView() = default;
	template <typename OtherRangeType, typename CVUnqualifiedOtherRangeType = std::remove_cv_t<std::remove_reference_t<OtherRangeType>>>
		requires(!std::is_same_v<CVUnqualifiedOtherRangeType, TArrayView> &&
				 UE::Core::ArrayView::Private::CCompatibleRange<std::remove_reference_t<OtherRangeType>, ElementType>)
	TArrayView(OtherRangeType&& Other) : Data(Other.GetData())
	{
		const auto InCount = Other.Num();
		check(InCount >= 0 && static_cast<int64>(InCount) <= static_cast<int64>(std::numeric_limits<SizeType>::max()));
		ArrayNum = static_cast<SizeType>(InCount);
	}
	template <typename OtherElementType>
		requires(UE::Core::ArrayView::Private::TIsCompatibleElementType_V<OtherElementType, ElementType>)
	TArrayView(OtherElementType* InData, SizeType InCount) : Data(InData), ArrayNum(InCount)
	{
		check(ArrayNum >= 0);
	}

	FORCEINLINE SizeType Num() const { return ArrayNum; }
	FORCEINLINE bool IsEmpty() const { return ArrayNum == 0; }
	FORCEINLINE bool IsValidIndex(SizeType Index) const { return Index >= 0 && Index < ArrayNum; }
	FORCEINLINE ElementType* GetData() const { return Data; }
	FORCEINLINE void RangeCheck(SizeType Index) const { check(Index >= 0 && Index < ArrayNum); }
	FORCEINLINE ElementType& operator[](SizeType Index) const { RangeCheck(Index); return Data[Index]; }
	ElementType& Last(SizeType IndexFromEnd = 0) const { RangeCheck(ArrayNum - IndexFromEnd - 1); return Data[ArrayNum - IndexFromEnd - 1]; }

	template <typename ComparisonType>
	bool Contains(const ComparisonType& Item) const
	{
		for (SizeType I = 0; I < ArrayNum; ++I)
		{
			if (Data[I] == Item)
			{
				return true;
			}
		}
		return false;
	}

	// Unstable, as the engine's; an array view of pointers sorts by pointee like TArray.
	template <typename PredicateType>
	void Sort(const PredicateType& Pred)
	{
		std::sort(Data, Data + ArrayNum, [&Pred](const ElementType& A, const ElementType& B) { return TDereferenceWrapper<std::remove_const_t<ElementType>>::Less(Pred, A, B); });
	}
	void Sort() { Sort(TLess<>()); }

	FORCEINLINE ElementType* begin() const { return Data; }
	FORCEINLINE ElementType* end() const { return Data + ArrayNum; }

private:
	ElementType* Data = nullptr;
	SizeType ArrayNum = 0;
};
