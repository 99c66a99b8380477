#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Misc/AssertionMacros.h"
#include <algorithm>

// Non-owning view of contiguous elements with the engine's interface: int32 indices, range-checked access.
template <typename InElementType>
class TArrayView
{
public:
	using ElementType = InElementType;
	using SizeType = int32;

	TArrayView() = default;
	TArrayView(ElementType* InData, SizeType InNum) : Data(InData), ArrayNum(InNum) { check(InNum >= 0); }
	template <typename OtherElementType, typename Allocator>
	TArrayView(TArray<OtherElementType, Allocator>& Other) : Data(Other.GetData()), ArrayNum(Other.Num()) {}
	template <typename OtherElementType, typename Allocator>
	TArrayView(const TArray<OtherElementType, Allocator>& Other) : Data(Other.GetData()), ArrayNum(Other.Num()) {}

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

template <typename ElementType>
using TConstArrayView = TArrayView<const ElementType>;
