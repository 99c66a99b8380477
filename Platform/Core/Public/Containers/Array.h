/*
 * Keeps elements contiguously in one heap block: ArrayNum live elements, then raw capacity up to
 * ArrayMax. Additions make room first, moving everything to a larger block when capacity runs out,
 * and then construct the new elements in place; insertions open a gap and removals close it, so
 * the live range has no holes. Growth therefore invalidates element pointers, references and
 * range-for iterators, while indices survive it. Storage comes from FMemory whichever allocator
 * argument is given, and removing elements keeps the capacity whichever shrink argument is passed.
 * Searches by value are linear and use the element's operator==.
 */
#pragma once

#include "CoreTypes.h"
#include "Containers/AllowShrinking.h"
#include "Containers/ContainerAllocationPolicies.h"
#include "HAL/UnrealMemory.h"
#include "Templates/UnrealTemplate.h"
#include "Templates/TypeHash.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>

// Dynamic array with the engine's interface: int32 indices, Add returns the index, Remove by value,
// Sort is unstable (StableSort keeps equal elements in order), and arrays of pointers sort by pointee.
template <typename InElementType, typename InAllocator = FDefaultAllocator>
class TArray
{
public:
	using ElementType = InElementType;
	using SizeType = int32;

	// User-provided and not noexcept, as the engine's: a class holding an array is not nothrow default-constructible.
	// Constant-initialized all the same, so that an array at namespace scope is empty before any initializer uses it.
	constexpr TArray() {}
	TArray(std::initializer_list<InElementType> Init) { Append(Init.begin(), static_cast<SizeType>(Init.size())); }
	TArray(const ElementType* Ptr, SizeType Count) { Append(Ptr, Count); }
	TArray(const TArray& Other) { Append(Other.Data, Other.ArrayNum); }
	template <typename OtherAllocator>
	explicit TArray(const TArray<ElementType, OtherAllocator>& Other) { Append(Other.GetData(), Other.Num()); }
	// Takes over the block without touching its elements. The source has to be cleared, or both
	// destructors would destroy and free the same storage.
	TArray(TArray&& Other) : Data(Other.Data), ArrayNum(Other.ArrayNum), ArrayMax(Other.ArrayMax)
	{
		Other.Data = nullptr;
		Other.ArrayNum = Other.ArrayMax = 0;
	}
	~TArray()
	{
		DestructRange(0, ArrayNum);
		FMemory::Free(Data);
	}

	TArray& operator=(const TArray& Other)
	{
		if (this != &Other)
		{
			// Reset destroys the old elements but keeps a block that is large enough, so assigning
			// three elements to an array with capacity ten allocates nothing.
			Reset(Other.ArrayNum);
			Append(Other.Data, Other.ArrayNum);
		}
		return *this;
	}
	TArray& operator=(TArray&& Other)
	{
		// Without this test a self-move would free the block and then adopt the freed pointer.
		if (this != &Other)
		{
			DestructRange(0, ArrayNum);
			FMemory::Free(Data);
			Data = Other.Data;
			ArrayNum = Other.ArrayNum;
			ArrayMax = Other.ArrayMax;
			Other.Data = nullptr;
			Other.ArrayNum = Other.ArrayMax = 0;
		}
		return *this;
	}
	TArray& operator=(std::initializer_list<InElementType> Init)
	{
		Reset(static_cast<SizeType>(Init.size()));
		Append(Init.begin(), static_cast<SizeType>(Init.size()));
		return *this;
	}

	FORCEINLINE SizeType Num() const { return ArrayNum; }
	FORCEINLINE SizeType Max() const { return ArrayMax; }
	FORCEINLINE bool IsEmpty() const { return ArrayNum == 0; }
	FORCEINLINE bool IsValidIndex(SizeType Index) const { return Index >= 0 && Index < ArrayNum; }
	FORCEINLINE ElementType* GetData() { return Data; }
	FORCEINLINE const ElementType* GetData() const { return Data; }
	FORCEINLINE SIZE_T GetTypeSize() const { return sizeof(ElementType); }
	SIZE_T GetAllocatedSize() const { return static_cast<SIZE_T>(ArrayMax) * sizeof(ElementType); }
	FORCEINLINE void RangeCheck(SizeType Index) const { check(Index >= 0 && Index < ArrayNum); }

	FORCEINLINE ElementType& operator[](SizeType Index) { RangeCheck(Index); return Data[Index]; }
	FORCEINLINE const ElementType& operator[](SizeType Index) const { RangeCheck(Index); return Data[Index]; }
	// IndexFromEnd counts backwards from the final element: with five elements, Last() is index 4
	// and Last(1) is index 3. On an empty array the computed index is -1, which fails the range
	// check.
	ElementType& Last(SizeType IndexFromEnd = 0) { RangeCheck(ArrayNum - IndexFromEnd - 1); return Data[ArrayNum - IndexFromEnd - 1]; }
	const ElementType& Last(SizeType IndexFromEnd = 0) const { RangeCheck(ArrayNum - IndexFromEnd - 1); return Data[ArrayNum - IndexFromEnd - 1]; }
	ElementType& Top() { return Last(); }
	const ElementType& Top() const { return Last(); }

	ElementType Pop(EAllowShrinking = EAllowShrinking::Default)
	{
		RangeCheck(0);
		// The value is moved out before its slot is destroyed. The array must not be empty, which
		// the range check on index 0 enforces.
		ElementType Result = MoveTemp(Data[ArrayNum - 1]);
		DestructRange(ArrayNum - 1, 1);
		--ArrayNum;
		return Result;
	}
	ElementType Pop(bool) { return Pop(); }
	void Push(const ElementType& Item) { Add(Item); }
	void Push(ElementType&& Item) { Add(MoveTemp(Item)); }

	template <typename... ArgsType>
	SizeType Emplace(ArgsType&&... Args)
	{
		// The slot is already counted in ArrayNum when the constructor runs. The block may have
		// moved, so the address is computed from Data only after this call.
		const SizeType Index = AddUninitializedImpl(1);
		new (Data + Index) ElementType(Forward<ArgsType>(Args)...);
		return Index;
	}
	template <typename... ArgsType>
	ElementType& Emplace_GetRef(ArgsType&&... Args)
	{
		const SizeType Index = Emplace(Forward<ArgsType>(Args)...);
		return Data[Index];
	}
	template <typename... ArgsType>
	void EmplaceAt(SizeType Index, ArgsType&&... Args)
	{
		// Building the element first means that arguments referring to elements of this array are
		// read before the insertion shifts them.
		ElementType Temp(Forward<ArgsType>(Args)...);
		Insert(MoveTemp(Temp), Index);
	}

	SizeType Add(const ElementType& Item) { return Emplace(Item); }
	SizeType Add(ElementType&& Item) { return Emplace(MoveTemp(Item)); }
	ElementType& Add_GetRef(const ElementType& Item) { return Emplace_GetRef(Item); }
	ElementType& Add_GetRef(ElementType&& Item) { return Emplace_GetRef(MoveTemp(Item)); }
	SizeType AddUnique(const ElementType& Item)
	{
		const SizeType Index = Find(Item);
		return Index != INDEX_NONE ? Index : Add(Item);
	}
	// When an equal element exists its index is returned and Item is left unmoved, so the caller
	// still owns its value.
	SizeType AddUnique(ElementType&& Item)
	{
		const SizeType Index = Find(Item);
		return Index != INDEX_NONE ? Index : Add(MoveTemp(Item));
	}
	SizeType AddDefaulted(SizeType Count = 1)
	{
		const SizeType Index = AddUninitializedImpl(Count);
		for (SizeType I = 0; I < Count; ++I)
		{
			// The parentheses value-initialize the element, so an int starts at 0 rather than
			// indeterminate.
			new (Data + Index + I) ElementType();
		}
		return Index;
	}
	ElementType& AddDefaulted_GetRef()
	{
		const SizeType Index = AddDefaulted();
		return Data[Index];
	}
	// Types with a trivial default constructor are cleared as raw bytes; others run their default
	// constructor, so their members hold what that constructor sets and not necessarily zero.
	SizeType AddZeroed(SizeType Count = 1)
	{
		const SizeType Index = AddUninitializedImpl(Count);
		if constexpr (std::is_trivially_default_constructible_v<ElementType>)
		{
			// An empty array has no storage, and memset must not be given a null pointer.
			if (Count > 0)
			{
				std::memset(static_cast<void*>(Data + Index), 0, sizeof(ElementType) * Count);
			}
		}
		else
		{
			for (SizeType I = 0; I < Count; ++I)
			{
				new (Data + Index + I) ElementType();
			}
		}
		return Index;
	}
	ElementType& AddZeroed_GetRef()
	{
		const SizeType Index = AddZeroed();
		return Data[Index];
	}
	// The new elements are set up as AddZeroed does, so they are live objects that can be assigned
	// to or destroyed at once.
	SizeType AddUninitialized(SizeType Count = 1) { return AddZeroed(Count); }

	SizeType Insert(const ElementType& Item, SizeType Index)
	{
		InsertImpl(Index, 1);
		new (Data + Index) ElementType(Item);
		return Index;
	}
	SizeType Insert(ElementType&& Item, SizeType Index)
	{
		InsertImpl(Index, 1);
		new (Data + Index) ElementType(MoveTemp(Item));
		return Index;
	}
	void Insert(const TArray& Items, SizeType Index)
	{
		InsertImpl(Index, Items.Num());
		for (SizeType I = 0; I < Items.Num(); ++I)
		{
			new (Data + Index + I) ElementType(Items[I]);
		}
	}
	void InsertDefaulted(SizeType Index, SizeType Count = 1)
	{
		InsertImpl(Index, Count);
		for (SizeType I = 0; I < Count; ++I)
		{
			new (Data + Index + I) ElementType();
		}
	}
	// InsertDefaulted value-initializes, which already yields zero for arithmetic and pointer
	// types.
	void InsertZeroed(SizeType Index, SizeType Count = 1) { InsertDefaulted(Index, Count); }

	void Append(const ElementType* Ptr, SizeType Count)
	{
		check(Count >= 0);
		// Also past a negative count where checks are compiled out (GCC's release builds otherwise see a copy of a
		// size it cannot bound).
		if (Count <= 0)
		{
			return;
		}
		// The source must lie outside this array's own block, because growing could move or free
		// that block before the elements are copied.
		check(Ptr < Data || Ptr >= Data + ArrayMax);
		const SizeType Index = AddUninitializedImpl(Count);
		if constexpr (std::is_trivially_copyable_v<ElementType>)
		{
			std::memcpy(static_cast<void*>(Data + Index), Ptr, sizeof(ElementType) * Count);
		}
		else
		{
			for (SizeType I = 0; I < Count; ++I)
			{
				new (Data + Index + I) ElementType(Ptr[I]);
			}
		}
	}
	template <typename OtherElementType, typename OtherAllocatorType>
		requires(std::is_constructible_v<ElementType, const OtherElementType&>)
	void Append(const TArray<OtherElementType, OtherAllocatorType>& Source)
	{
		check(static_cast<const void*>(this) != static_cast<const void*>(&Source));
		if constexpr (std::is_same_v<OtherElementType, ElementType>)
		{
			Append(Source.GetData(), Source.Num());
		}
		else
		{
			// Making room once up front keeps the converting loop below from reallocating part way
			// through.
			GrowToAdd(Source.Num());
			for (const OtherElementType& Element : Source)
			{
				Emplace(Element);
			}
		}
	}
	// Only a source of exactly this array type can hand over its block, and only when this array
	// has no elements; any capacity reserved here is then freed. In the other cases the elements
	// move one by one and the source is emptied, so it ends up without elements either way.
	template <typename OtherElementType, typename OtherAllocator>
		requires(std::is_constructible_v<ElementType, OtherElementType&&>)
	void Append(TArray<OtherElementType, OtherAllocator>&& Source)
	{
		check(static_cast<const void*>(this) != static_cast<const void*>(&Source));
		if constexpr (std::is_same_v<TArray<OtherElementType, OtherAllocator>, TArray>)
		{
			// Into an empty array the source's storage moves whole.
			if (ArrayNum == 0)
			{
				*this = MoveTemp(Source);
				return;
			}
		}
		GrowToAdd(Source.Num());
		for (OtherElementType& Element : Source)
		{
			Emplace(MoveTemp(Element));
		}
		Source.Empty();
	}
	void Append(std::initializer_list<ElementType> Init) { Append(Init.begin(), static_cast<SizeType>(Init.size())); }
	TArray& operator+=(const TArray& Other) { Append(Other); return *this; }
	TArray& operator+=(TArray&& Other) { Append(MoveTemp(Other)); return *this; }

	void RemoveAt(SizeType Index, EAllowShrinking AllowShrinking = EAllowShrinking::Default) { RemoveAt(Index, 1, AllowShrinking); }
	template <typename CountType>
	void RemoveAt(SizeType Index, CountType Count, EAllowShrinking = EAllowShrinking::Default)
	{
		// A shrink flag passed in the count position would otherwise convert silently, with true
		// removing one element and false removing none.
		static_assert(!std::is_same_v<CountType, bool>, "TArray::RemoveAt: unexpected bool passed as the Count argument");
		check(Count >= 0 && Index >= 0 && Index + Count <= ArrayNum);
		if (Count == 0)
		{
			return;
		}
		// Shifts the tail down and then destroys the leftover slots at the end. Removing two at
		// index 1 from A B C D E moves D and E to slots 1 and 2, and slots 3 and 4 are destroyed.
		std::move(Data + Index + Count, Data + ArrayNum, Data + Index);
		DestructRange(ArrayNum - static_cast<SizeType>(Count), static_cast<SizeType>(Count));
		ArrayNum -= static_cast<SizeType>(Count);
	}
	// Fills the hole from the end instead of shifting the tail, so order is not kept. Removing two
	// at index 1 from A B C D E gives A E D.
	void RemoveAtSwap(SizeType Index, SizeType Count = 1, EAllowShrinking = EAllowShrinking::Default)
	{
		check(Count >= 0 && Index >= 0 && Index + Count <= ArrayNum);
		for (SizeType I = 0; I < Count; ++I)
		{
			const SizeType LastIndex = ArrayNum - 1 - I;
			// Near the end the last elements may themselves be among those removed. Removing two
			// at index 2 of five moves element 4 into slot 2; for the second, slot 3 is its own
			// replacement, so nothing moves.
			if (Index + I < LastIndex)
			{
				Data[Index + I] = MoveTemp(Data[LastIndex]);
			}
		}
		DestructRange(ArrayNum - Count, Count);
		ArrayNum -= Count;
	}
	template <typename PredicateType>
	SizeType RemoveAll(const PredicateType& Predicate)
	{
		// Survivors are compacted towards the front in their original order, leaving moved-from
		// elements at the end that still have to be destroyed.
		ElementType* NewEnd = std::remove_if(Data, Data + ArrayNum, [&Predicate](ElementType& E) { return static_cast<bool>(Predicate(E)); });
		const SizeType Removed = static_cast<SizeType>((Data + ArrayNum) - NewEnd);
		DestructRange(ArrayNum - Removed, Removed);
		ArrayNum -= Removed;
		return Removed;
	}
	// Goes through the order-keeping RemoveAll, so the survivors do not change their relative
	// order here.
	template <typename PredicateType>
	SizeType RemoveAllSwap(const PredicateType& Predicate, EAllowShrinking = EAllowShrinking::Default) { return RemoveAll(Predicate); }
	SizeType Remove(const ElementType& Item)
	{
		const ElementType Copy = Item; // the item may live in this array
		return RemoveAll([&Copy](const ElementType& E) { return E == Copy; });
	}
	SizeType RemoveSwap(const ElementType& Item, EAllowShrinking = EAllowShrinking::Default) { return Remove(Item); }
	// Removes just the first match and keeps the order of the rest; the result is 1 or 0.
	SizeType RemoveSingle(const ElementType& Item)
	{
		const SizeType Index = Find(Item);
		if (Index == INDEX_NONE)
		{
			return 0;
		}
		RemoveAt(Index);
		return 1;
	}
	SizeType RemoveSingleSwap(const ElementType& Item, EAllowShrinking = EAllowShrinking::Default) { return RemoveSingle(Item); }

	// Leaves capacity at exactly Slack: a block of any other size is freed and a new one is
	// allocated when Slack is positive. Use Reset to keep a larger block.
	void Empty(SizeType Slack = 0)
	{
		DestructRange(0, ArrayNum);
		ArrayNum = 0;
		if (Slack != ArrayMax)
		{
			FMemory::Free(Data);
			Data = nullptr;
			ArrayMax = 0;
			Reserve(Slack);
		}
	}
	void Reset(SizeType NewSize = 0)
	{
		DestructRange(0, ArrayNum);
		// The count must drop to zero before Reserve, since a reallocation moves ArrayNum elements
		// and these have already been destroyed.
		ArrayNum = 0;
		Reserve(NewSize);
	}
	// Allocates exactly Number, without the extra room that growth by adding includes, and never
	// reduces the capacity.
	void Reserve(SizeType Number)
	{
		if (Number > ArrayMax)
		{
			Reallocate(Number);
		}
	}
	// Reallocates to exactly ArrayNum, so pointers to elements may become invalid even though none
	// is removed.
	void Shrink()
	{
		if (ArrayMax != ArrayNum)
		{
			Reallocate(ArrayNum);
		}
	}
	void SetNum(SizeType NewNum, EAllowShrinking = EAllowShrinking::Default)
	{
		check(NewNum >= 0);
		if (NewNum > ArrayNum)
		{
			AddDefaulted(NewNum - ArrayNum);
		}
		else if (NewNum < ArrayNum)
		{
			RemoveAt(NewNum, ArrayNum - NewNum);
		}
	}
	void SetNum(SizeType NewNum, bool) { SetNum(NewNum); }
	void SetNumZeroed(SizeType NewNum, EAllowShrinking = EAllowShrinking::Default)
	{
		if (NewNum > ArrayNum)
		{
			AddZeroed(NewNum - ArrayNum);
		}
		else
		{
			// Shrinking needs no zeroing, and a negative size also comes this way and is caught by
			// the check in SetNum.
			SetNum(NewNum);
		}
	}
	void SetNumUninitialized(SizeType NewNum, EAllowShrinking = EAllowShrinking::Default) { SetNumZeroed(NewNum); }
	void Init(const ElementType& Element, SizeType Number)
	{
		// Reserving the full count first means that the Add calls do not reallocate.
		Reset(Number);
		for (SizeType I = 0; I < Number; ++I)
		{
			Add(Element);
		}
	}

	SizeType Find(const ElementType& Item) const
	{
		for (SizeType I = 0; I < ArrayNum; ++I)
		{
			if (Data[I] == Item)
			{
				return I;
			}
		}
		return INDEX_NONE;
	}
	// OutIndex is written even on failure, when it becomes INDEX_NONE.
	bool Find(const ElementType& Item, SizeType& OutIndex) const
	{
		OutIndex = Find(Item);
		return OutIndex != INDEX_NONE;
	}
	SizeType FindLast(const ElementType& Item) const
	{
		// Counting down past index 0 relies on SizeType being signed; for an empty array the loop
		// starts at -1 and does not run.
		for (SizeType I = ArrayNum - 1; I >= 0; --I)
		{
			if (Data[I] == Item)
			{
				return I;
			}
		}
		return INDEX_NONE;
	}
	bool FindLast(const ElementType& Item, SizeType& OutIndex) const
	{
		OutIndex = FindLast(Item);
		return OutIndex != INDEX_NONE;
	}
	template <typename KeyType>
	SizeType IndexOfByKey(const KeyType& Key) const
	{
		for (SizeType I = 0; I < ArrayNum; ++I)
		{
			if (Data[I] == Key)
			{
				return I;
			}
		}
		return INDEX_NONE;
	}
	template <typename Predicate>
	SizeType IndexOfByPredicate(Predicate Pred) const
	{
		for (SizeType I = 0; I < ArrayNum; ++I)
		{
			if (Pred(Data[I]))
			{
				return I;
			}
		}
		return INDEX_NONE;
	}
	template <typename Predicate>
	SizeType FindLastByPredicate(Predicate Pred) const
	{
		for (SizeType I = ArrayNum - 1; I >= 0; --I)
		{
			if (Pred(Data[I]))
			{
				return I;
			}
		}
		return INDEX_NONE;
	}
	// The pointer is null when nothing matches and otherwise points into the block, so it lasts
	// only until the array grows or is rearranged.
	template <typename KeyType>
	ElementType* FindByKey(const KeyType& Key)
	{
		const SizeType Index = IndexOfByKey(Key);
		return Index == INDEX_NONE ? nullptr : Data + Index;
	}
	template <typename KeyType>
	const ElementType* FindByKey(const KeyType& Key) const
	{
		const SizeType Index = IndexOfByKey(Key);
		return Index == INDEX_NONE ? nullptr : Data + Index;
	}
	template <typename Predicate>
	ElementType* FindByPredicate(Predicate Pred)
	{
		const SizeType Index = IndexOfByPredicate(Pred);
		return Index == INDEX_NONE ? nullptr : Data + Index;
	}
	template <typename Predicate>
	const ElementType* FindByPredicate(Predicate Pred) const
	{
		const SizeType Index = IndexOfByPredicate(Pred);
		return Index == INDEX_NONE ? nullptr : Data + Index;
	}
	// Copies the matches in their original order into a new array with the default allocator; this
	// array is unchanged.
	template <typename Predicate>
	TArray<ElementType> FilterByPredicate(Predicate Pred) const
	{
		TArray<ElementType> Result;
		for (SizeType I = 0; I < ArrayNum; ++I)
		{
			if (Pred(Data[I]))
			{
				Result.Add(Data[I]);
			}
		}
		return Result;
	}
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
	template <typename Predicate>
	bool ContainsByPredicate(Predicate Pred) const { return IndexOfByPredicate(Pred) != INDEX_NONE; }

	void Sort() { Sort(TLess<>()); }
	template <typename PredicateType>
	void Sort(const PredicateType& Pred)
	{
		// Pred must be a strict weak ordering, as std::sort requires: it has to return false for
		// equal elements, so a less-than test works and a less-or-equal test does not.
		std::sort(Data, Data + ArrayNum, [&Pred](const ElementType& A, const ElementType& B) { return TDereferenceWrapper<ElementType>::Less(Pred, A, B); });
	}
	void StableSort() { StableSort(TLess<>()); }
	template <typename PredicateType>
	void StableSort(const PredicateType& Pred)
	{
		std::stable_sort(Data, Data + ArrayNum, [&Pred](const ElementType& A, const ElementType& B) { return TDereferenceWrapper<ElementType>::Less(Pred, A, B); });
	}
	void Swap(SizeType A, SizeType B)
	{
		RangeCheck(A);
		RangeCheck(B);
		::Swap(Data[A], Data[B]);
	}
	void SwapMemory(SizeType A, SizeType B) { Swap(A, B); }

	// Compares counts first and then elements in order; capacity plays no part.
	bool operator==(const TArray& Other) const
	{
		if (ArrayNum != Other.ArrayNum)
		{
			return false;
		}
		for (SizeType I = 0; I < ArrayNum; ++I)
		{
			if (!(Data[I] == Other.Data[I]))
			{
				return false;
			}
		}
		return true;
	}
	bool operator!=(const TArray& Other) const { return !(*this == Other); }

	// Plain pointers into the block, so adding or removing elements inside a range-for loop breaks
	// the loop.
	FORCEINLINE ElementType* begin() { return Data; }
	FORCEINLINE ElementType* end() { return Data + ArrayNum; }
	FORCEINLINE const ElementType* begin() const { return Data; }
	FORCEINLINE const ElementType* end() const { return Data + ArrayNum; }

	// Index-based iterator with RemoveCurrent, as the engine's CreateIterator gives.
	template <bool bConst>
	class TIndexedIterator
	{
		using ArrayRef = std::conditional_t<bConst, const TArray&, TArray&>;
		using ElementRef = std::conditional_t<bConst, const ElementType&, ElementType&>;

	public:
		explicit TIndexedIterator(ArrayRef InArray) : Array(InArray) {}
		TIndexedIterator& operator++() { ++Index; return *this; }
		explicit operator bool() const { return Array.IsValidIndex(Index); }
		ElementRef operator*() const { return Array[Index]; }
		auto operator->() const { return &Array[Index]; }
		SizeType GetIndex() const { return Index; }
		// Stepping back makes the next increment land on the element that moved into the gap.
		// Removing at index 2 leaves Index at 1, and ++ returns it to 2, the former element 3.
		// After removing at index 0 the iterator tests false until it is incremented.
		void RemoveCurrent() { Array.RemoveAt(Index--); }

	private:
		ArrayRef Array;
		SizeType Index = 0;
	};
	TIndexedIterator<false> CreateIterator() { return TIndexedIterator<false>(*this); }
	TIndexedIterator<true> CreateConstIterator() const { return TIndexedIterator<true>(*this); }

private:
	// Returns the index of the first new slot. The slots already count as elements, so the caller
	// must construct each of them before anything reads or destroys the array.
	SizeType AddUninitializedImpl(SizeType Count)
	{
		check(Count >= 0);
		const SizeType OldNum = ArrayNum;
		GrowToAdd(Count);
		ArrayNum += Count;
		return OldNum;
	}
	// Room for Count more, grown as adding grows it: appending array after array stays linear, as in the engine, where
	// every append goes through AddUninitialized.
	void GrowToAdd(SizeType Count)
	{
		if (ArrayNum + Count > ArrayMax)
		{
			Reallocate(Grow(ArrayNum + Count));
		}
	}
	// Opens Count raw slots at Index for placement-new by the caller.
	void InsertImpl(SizeType Index, SizeType Count)
	{
		check(Index >= 0 && Index <= ArrayNum && Count >= 0);
		if (Count == 0)
		{
			// Nothing moves: a move onto itself would leave a string pointing into the moved-from one.
			return;
		}
		const SizeType OldNum = ArrayNum;
		AddUninitializedImpl(Count);
		// Going from the back ensures that each target slot is raw or already vacated. With four
		// elements, opening two slots at index 1 moves 3 to 5, 2 to 4 and 1 to 3, leaving slots 1
		// and 2 raw.
		for (SizeType I = OldNum - 1; I >= Index; --I)
		{
			new (Data + I + Count) ElementType(MoveTemp(Data[I]));
			Data[I].~ElementType();
		}
	}
	// Adds half the required size plus four: needing 1 gives 5, needing 6 gives 13, needing 14
	// gives 25. The sum is computed in 64 bits so that the limit check sees the real value instead
	// of an overflowed one.
	static SizeType Grow(SizeType Required)
	{
		const int64 Doubled = static_cast<int64>(Required) + Required / 2 + 4;
		check(Required >= 0 && Doubled < INT32_MAX);
		return static_cast<SizeType>(Doubled);
	}
	// Elements of plain bytes move with the block (the allocator may grow it in place); the others through their move
	// constructors, as the standard library's strings point into themselves.
	void Reallocate(SizeType NewMax)
	{
		const SIZE_T NewBytes = sizeof(ElementType) * static_cast<SIZE_T>(NewMax);
		if constexpr (std::is_trivially_copyable_v<ElementType>)
		{
			Data = static_cast<ElementType*>(FMemory::Realloc(Data, NewBytes, alignof(ElementType)));
			// A null block is acceptable only for zero capacity, which Shrink requests for an
			// empty array.
			check(NewMax == 0 || Data != nullptr);
		}
		else
		{
			ElementType* NewData = static_cast<ElementType*>(NewMax > 0 ? FMemory::Malloc(NewBytes, alignof(ElementType)) : nullptr);
			check(NewMax == 0 || NewData != nullptr);
			for (SizeType I = 0; I < ArrayNum; ++I)
			{
				// Each element is moved and its source destroyed at once, so the old block holds
				// only raw memory when it is freed. NewMax must be at least ArrayNum, which the
				// callers ensure.
				new (NewData + I) ElementType(MoveTemp(Data[I]));
				Data[I].~ElementType();
			}
			FMemory::Free(Data);
			Data = NewData;
		}
		ArrayMax = NewMax;
	}
	// Ends the lifetimes only; ArrayNum is left to the caller, which must adjust it so that the
	// slots are not destroyed again. For trivially destructible types it compiles to nothing.
	void DestructRange(SizeType Index, SizeType Count)
	{
		if constexpr (!std::is_trivially_destructible_v<ElementType>)
		{
			for (SizeType I = 0; I < Count; ++I)
			{
				Data[Index + I].~ElementType();
			}
		}
	}

	// Owned by this array, and null while the capacity is zero.
	ElementType* Data = nullptr;
	SizeType ArrayNum = 0;
	// Capacity in elements, not bytes, and never below ArrayNum.
	SizeType ArrayMax = 0;

	template <typename, typename> friend class TArray;
};

// Folds the element hashes in index order, so arrays with equal elements in the same order hash
// alike whatever their capacity; an empty array gives 0.
template <typename ElementType, typename Allocator>
uint32 GetTypeHash(const TArray<ElementType, Allocator>& Array)
{
	uint32 Hash = 0;
	for (const ElementType& Element : Array)
	{
		Hash = HashCombineFast(Hash, GetTypeHash(Element));
	}
	return Hash;
}

