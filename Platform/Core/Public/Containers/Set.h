#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/ArrayView.h"
#include "Templates/UnrealTypeTraits.h"
#include "Templates/TypeHash.h"
#include <algorithm>
#include <bit>
#include <optional>
#include <vector>

// The element store behind TSet and TMap: a sparse array of slots that iterates in insertion order (an
// element added after a removal goes to the end) and a chained hash index kept in flat arrays: one head
// slot per bucket, and in each slot its key's hash and the next slot of its bucket. Small stores have no
// index and scan their few slots instead. Holes left by removals are packed away once they outnumber the
// elements. References to elements stay valid until the next add or removal. A store without an index compares
// keys directly and works out no hashes until it grows one.
template <typename ElementType, typename KeyFuncs>
class TSparseHashStore
{
public:
	using KeyType = typename KeyFuncs::KeyType;

	int32 Num() const { return NumElements; }
	bool IsEmpty() const { return NumElements == 0; }

	template <typename... ArgsType>
	ElementType& Emplace(ArgsType&&... Args)
	{
		if constexpr (sizeof...(ArgsType) == 1 && (std::is_same_v<ArgsType, ElementType> && ...))
		{
			// An element handed over whole is moved once, into its slot.
			return EmplaceElement(Forward<ArgsType>(Args)...);
		}
		else
		{
			return EmplaceElement(ElementType(Forward<ArgsType>(Args)...));
		}
	}

	// Finds by a key of another type that hashes and compares equal to the stored key, such as a string view.
	template <typename ComparableKey>
	ElementType* FindByHash(uint32 Hash, const ComparableKey& Key)
	{
		const int32 Index = FindIndex(Key, Hash);
		return Index == INDEX_NONE ? nullptr : &*Slots[Index].Element;
	}
	template <typename ComparableKey>
	const ElementType* FindByHash(uint32 Hash, const ComparableKey& Key) const
	{
		return const_cast<TSparseHashStore*>(this)->FindByHash(Hash, Key);
	}
	template <typename ComparableKey>
	ElementType* Find(const ComparableKey& Key) { return FindByHash(GetTypeHash(Key), Key); }
	template <typename ComparableKey>
	const ElementType* Find(const ComparableKey& Key) const { return FindByHash(GetTypeHash(Key), Key); }

	template <typename ComparableKey>
	int32 RemoveByHash(uint32 Hash, const ComparableKey& Key)
	{
		const int32 Index = FindIndex(Key, Hash);
		if (Index == INDEX_NONE)
		{
			return 0;
		}
		RemoveAtIndex(Index);
		return 1;
	}
	template <typename ComparableKey>
	int32 Remove(const ComparableKey& Key) { return RemoveByHash(GetTypeHash(Key), Key); }

	void RemoveAtIndex(int32 Index)
	{
		if (!Buckets.empty())
		{
			Unlink(Index);
		}
		Slots[Index].Element.reset();
		--NumElements;
		++NumHoles;
	}

	void Empty()
	{
		Slots.clear();
		Buckets.clear();
		NumElements = 0;
		NumHoles = 0;
	}

	void Reserve(int32 Number)
	{
		Slots.reserve(Number);
		if (Number > GetIndexCapacity())
		{
			Rehash(Number);
		}
	}

	// Re-packs the elements in the order a comparison gives; used by the sorts.
	template <typename PredicateType>
	void SortElements(const PredicateType& Less, bool bStable)
	{
		std::vector<ElementType> Packed;
		Packed.reserve(NumElements);
		for (FSlot& Slot : Slots)
		{
			if (Slot.Element)
			{
				Packed.push_back(MoveTemp(*Slot.Element));
			}
		}
		if (bStable)
		{
			std::stable_sort(Packed.begin(), Packed.end(), Less);
		}
		else
		{
			std::sort(Packed.begin(), Packed.end(), Less);
		}
		Empty();
		for (ElementType& Element : Packed)
		{
			Emplace(MoveTemp(Element));
		}
	}

	int32 GetMaxIndex() const { return static_cast<int32>(Slots.size()); }
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < GetMaxIndex() && Slots[Index].Element.has_value(); }
	ElementType& At(int32 Index) { return *Slots[Index].Element; }
	const ElementType& At(int32 Index) const { return *Slots[Index].Element; }

	template <bool bConst>
	class TBaseIterator
	{
		using StoreType = std::conditional_t<bConst, const TSparseHashStore, TSparseHashStore>;
		using Ref = std::conditional_t<bConst, const ElementType&, ElementType&>;

	public:
		TBaseIterator(StoreType& InStore, int32 InIndex) : Store(&InStore), Index(InIndex) { Skip(); }
		TBaseIterator& operator++() { ++Index; Skip(); return *this; }
		Ref operator*() const { return Store->At(Index); }
		auto operator->() const { return &Store->At(Index); }
		bool operator==(const TBaseIterator& Other) const { return Index == Other.Index; }
		bool operator!=(const TBaseIterator& Other) const { return Index != Other.Index; }
		explicit operator bool() const { return Index < Store->GetMaxIndex(); }
		int32 GetIndex() const { return Index; }
		void RemoveCurrent()
		{
			if constexpr (!bConst)
			{
				Store->RemoveAtIndex(Index);
			}
		}

	private:
		void Skip()
		{
			while (Index < Store->GetMaxIndex() && !Store->IsValidIndex(Index))
			{
				++Index;
			}
		}
		StoreType* Store;
		int32 Index;
	};

private:
	// Adds Element, or moves it over the element of an equal key.
	ElementType& EmplaceElement(ElementType&& Element)
	{
		// A store without an index needs no hash: it is worked out once the store grows an index.
		const bool bHashed = !Buckets.empty();
		uint32 Hash = bHashed ? GetTypeHash(KeyFuncs::GetKey(Element)) : 0;
		if (const int32 Existing = FindIndex(KeyFuncs::GetKey(Element), Hash); Existing != INDEX_NONE)
		{
			*Slots[Existing].Element = MoveTemp(Element);
			return *Slots[Existing].Element;
		}
		if (NumHoles > NumElements && NumHoles > MinHolesToPack)
		{
			Pack();
		}
		// Packing may have built the index or dropped it.
		if (!bHashed && !Buckets.empty())
		{
			Hash = GetTypeHash(KeyFuncs::GetKey(Element));
		}
		if (Slots.capacity() == 0)
		{
			// Most stores hold a few elements: start with room for some rather than growing one at a time.
			Slots.reserve(MinSlotCapacity);
		}
		const int32 Index = GetMaxIndex();
		// Made in its slot: a key moved through temporaries costs a copy of its characters per move.
		FSlot& Slot = Slots.emplace_back();
		Slot.Element.emplace(MoveTemp(Element));
		Slot.Hash = Hash;
		++NumElements;
		if (GetMaxIndex() > GetIndexCapacity())
		{
			Rehash(GetMaxIndex());
		}
		else if (!Buckets.empty())
		{
			Link(Index);
		}
		return *Slots[Index].Element;
	}

	struct FSlot
	{
		std::optional<ElementType> Element;
		uint32 Hash = 0;
		int32 NextInBucket = INDEX_NONE;

		FSlot() = default;
		FSlot(const FSlot&) = default;
		FSlot& operator=(const FSlot&) = default;
		// Slots move when the vector grows, also for an element whose own move the engine leaves without noexcept
		// (TSharedPtr, TSet, TOptional): the vector must not copy them, nor fail for one that cannot be copied.
		FSlot(FSlot&& Other) noexcept
			: Element(MoveTemp(Other.Element)), Hash(Other.Hash), NextInBucket(Other.NextInBucket)
		{
		}
		FSlot& operator=(FSlot&& Other) noexcept
		{
			Element = MoveTemp(Other.Element);
			Hash = Other.Hash;
			NextInBucket = Other.NextInBucket;
			return *this;
		}
	};

	template <typename ComparableKey>
	int32 FindIndex(const ComparableKey& Key, uint32 Hash) const
	{
		const auto Matches = [this, &Key, Hash](int32 Index)
		{
			const FSlot& Slot = Slots[Index];
			return Slot.Hash == Hash && Slot.Element && KeyFuncs::Matches(KeyFuncs::GetKey(*Slot.Element), Key);
		};
		if (Buckets.empty())
		{
			// Slots of a store without an index carry no hash: the few keys are compared directly.
			for (int32 Index = 0; Index < GetMaxIndex(); ++Index)
			{
				const FSlot& Slot = Slots[Index];
				if (Slot.Element && KeyFuncs::Matches(KeyFuncs::GetKey(*Slot.Element), Key))
				{
					return Index;
				}
			}
			return INDEX_NONE;
		}
		for (int32 Index = Buckets[Hash & (Buckets.size() - 1)]; Index != INDEX_NONE; Index = Slots[Index].NextInBucket)
		{
			if (Matches(Index))
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}

	// Slots the index can take before it grows; a store without one scans up to MaxUnindexedSlots.
	int32 GetIndexCapacity() const { return Buckets.empty() ? MaxUnindexedSlots : static_cast<int32>(Buckets.size()); }

	void Link(int32 Index)
	{
		int32& Head = Buckets[Slots[Index].Hash & (Buckets.size() - 1)];
		Slots[Index].NextInBucket = Head;
		Head = Index;
	}

	void Unlink(int32 Index)
	{
		int32* Next = &Buckets[Slots[Index].Hash & (Buckets.size() - 1)];
		while (*Next != Index)
		{
			Next = &Slots[*Next].NextInBucket;
		}
		*Next = Slots[Index].NextInBucket;
	}

	// Rebuilds the index with a power-of-two number of buckets, at least one per slot and at least MinSlots,
	// or drops it when a scan is as quick.
	void Rehash(int32 MinSlots)
	{
		// The slots' hashes are known only while the store has an index.
		const bool bHashesKnown = !Buckets.empty();
		Buckets.clear();
		const int32 NumSlots = std::max(MinSlots, GetMaxIndex());
		if (NumSlots <= MaxUnindexedSlots)
		{
			return;
		}
		Buckets.assign(std::bit_ceil(static_cast<uint32>(NumSlots)), INDEX_NONE);
		for (int32 Index = 0; Index < GetMaxIndex(); ++Index)
		{
			if (FSlot& Slot = Slots[Index]; Slot.Element)
			{
				if (!bHashesKnown)
				{
					Slot.Hash = GetTypeHash(KeyFuncs::GetKey(*Slot.Element));
				}
				Link(Index);
			}
		}
	}

	void Pack()
	{
		std::erase_if(Slots, [](const FSlot& Slot) { return !Slot.Element; });
		NumHoles = 0;
		Rehash(GetMaxIndex());
	}

	static constexpr int32 MinHolesToPack = 16;
	static constexpr int32 MaxUnindexedSlots = 8;
	static constexpr int32 MinSlotCapacity = 4;

	std::vector<FSlot> Slots;
	std::vector<int32> Buckets;
	int32 NumElements = 0;
	int32 NumHoles = 0;
};

template <typename ElementType>
struct DefaultKeyFuncs
{
	using KeyType = ElementType;
	using KeyInitType = typename TCallTraits<KeyType>::ParamType;
	static const KeyType& GetKey(const ElementType& Element) { return Element; }
	template <typename ComparableKey>
	static bool Matches(const KeyType& A, const ComparableKey& B) { return A == B; }
};

struct FSetElementId
{
	int32 Index = INDEX_NONE;
	bool IsValidId() const { return Index != INDEX_NONE; }
};

template <typename InElementType, typename KeyFuncs = DefaultKeyFuncs<InElementType>, typename Allocator = FDefaultSetAllocator>
class TSet
{
public:
	using ElementType = InElementType;
	typedef typename KeyFuncs::KeyInitType KeyInitType;

	TSet() = default;
	// Declared as the engine declares them (not noexcept).
	TSet(const TSet& Copy) : Store(Copy.Store) {}
	TSet(TSet&& Other) : Store(MoveTemp(Other.Store)) {}
	TSet& operator=(const TSet& Copy)
	{
		Store = Copy.Store;
		return *this;
	}
	TSet& operator=(TSet&& Other)
	{
		Store = MoveTemp(Other.Store);
		return *this;
	}
	TSet(std::initializer_list<ElementType> Init) { for (const ElementType& E : Init) { Add(E); } }
	explicit TSet(TArrayView<const ElementType> InArrayView) { Append(InArrayView); }

	FSetElementId Add(const InElementType& InElement, bool* bIsAlreadyInSetPtr = nullptr)
	{
		return Emplace(InElement, bIsAlreadyInSetPtr);
	}
	FSetElementId Add(InElementType&& InElement, bool* bIsAlreadyInSetPtr = nullptr)
	{
		return Emplace(MoveTemp(InElement), bIsAlreadyInSetPtr);
	}
	template <typename ArgsType>
	FSetElementId Emplace(ArgsType&& Args, bool* bIsAlreadyInSetPtr = nullptr)
	{
		ElementType Element(Forward<ArgsType>(Args));
		if (bIsAlreadyInSetPtr)
		{
			*bIsAlreadyInSetPtr = Contains(KeyFuncs::GetKey(Element));
		}
		Store.Emplace(MoveTemp(Element));
		return FSetElementId{0};
	}
	void Append(TArrayView<const ElementType> InElements)
	{
		Reserve(Num() + InElements.Num());
		for (const ElementType& Element : InElements)
		{
			Add(Element);
		}
	}
	template <typename OtherAllocator>
	void Append(const TSet<ElementType, KeyFuncs, OtherAllocator>& OtherSet)
	{
		Reserve(Num() + OtherSet.Num());
		for (const ElementType& Element : OtherSet)
		{
			Add(Element);
		}
	}

	int32 Remove(KeyInitType Key) { return Store.Remove(Key); }
	bool Contains(KeyInitType Key) const { return Store.Find(Key) != nullptr; }
	ElementType* Find(KeyInitType Key) { return Store.Find(Key); }
	const ElementType* Find(KeyInitType Key) const { return Store.Find(Key); }
	ElementType& FindOrAdd(const ElementType& Element)
	{
		ElementType* Found = Store.Find(KeyFuncs::GetKey(Element));
		return Found ? *Found : Store.Emplace(Element);
	}

	int32 Num() const { return Store.Num(); }
	bool IsEmpty() const { return Store.IsEmpty(); }
	void Empty(int32 ExpectedNumElements = 0) { Store.Empty(); Store.Reserve(ExpectedNumElements); }
	void Reset() { Store.Empty(); }
	void Reserve(int32 Number) { Store.Reserve(Number); }

	TArray<ElementType> Array() const
	{
		TArray<ElementType> Result;
		Result.Reserve(Num());
		for (const ElementType& E : *this)
		{
			Result.Add(E);
		}
		return Result;
	}

	TSet Intersect(const TSet& Other) const
	{
		TSet Result;
		for (const ElementType& E : *this)
		{
			if (Other.Contains(KeyFuncs::GetKey(E))) { Result.Add(E); }
		}
		return Result;
	}
	TSet Union(const TSet& Other) const
	{
		TSet Result(*this);
		Result.Append(Other);
		return Result;
	}
	TSet Difference(const TSet& Other) const
	{
		TSet Result;
		for (const ElementType& E : *this)
		{
			if (!Other.Contains(KeyFuncs::GetKey(E))) { Result.Add(E); }
		}
		return Result;
	}
	bool Includes(const TSet& Other) const
	{
		for (const ElementType& E : Other)
		{
			if (!Contains(KeyFuncs::GetKey(E))) { return false; }
		}
		return true;
	}

	template <typename PredicateType>
	void Sort(const PredicateType& Pred) { Store.SortElements(Pred, false); }
	template <typename PredicateType>
	void StableSort(const PredicateType& Pred) { Store.SortElements(Pred, true); }

	// Walks the elements over the store's own iterator; the ranged-for forms are the same walk.
	template <bool bConst, bool bRangedFor = false>
	class TBaseIterator
	{
	private:
		friend class TSet;
		typedef std::conditional_t<bConst, const ElementType, ElementType> ItElementType;

	public:
		typedef typename TSparseHashStore<ElementType, KeyFuncs>::template TBaseIterator<bConst> ElementItType;

		TBaseIterator(const ElementItType& InElementIt) : ElementIt(InElementIt) {}

		TBaseIterator& operator++()
		{
			++ElementIt;
			return *this;
		}
		explicit operator bool() const { return static_cast<bool>(ElementIt); }
		bool operator!() const { return !static_cast<bool>(ElementIt); }
		bool operator==(const TBaseIterator& Rhs) const { return ElementIt == Rhs.ElementIt; }
		bool operator!=(const TBaseIterator& Rhs) const { return ElementIt != Rhs.ElementIt; }
		ItElementType& operator*() const { return *ElementIt; }
		ItElementType* operator->() const { return &*ElementIt; }

	protected:
		ElementItType ElementIt;
	};
	class TConstIterator : public TBaseIterator<true>
	{
	public:
		explicit TConstIterator(const TSet& InSet) : TBaseIterator<true>(typename TBaseIterator<true>::ElementItType(InSet.Store, 0)) {}
	};
	class TIterator : public TBaseIterator<false>
	{
	public:
		explicit TIterator(TSet& InSet) : TBaseIterator<false>(typename TBaseIterator<false>::ElementItType(InSet.Store, 0)) {}
		void RemoveCurrent() { this->ElementIt.RemoveCurrent(); }
	};
	using TRangedForIterator = TBaseIterator<false, true>;
	using TRangedForConstIterator = TBaseIterator<true, true>;

	TIterator CreateIterator() { return TIterator(*this); }
	TConstIterator CreateConstIterator() const { return TConstIterator(*this); }
	TRangedForIterator begin() { return TRangedForIterator(typename TRangedForIterator::ElementItType(Store, 0)); }
	TRangedForIterator end() { return TRangedForIterator(typename TRangedForIterator::ElementItType(Store, Store.GetMaxIndex())); }
	TRangedForConstIterator begin() const { return TRangedForConstIterator(typename TRangedForConstIterator::ElementItType(Store, 0)); }
	TRangedForConstIterator end() const { return TRangedForConstIterator(typename TRangedForConstIterator::ElementItType(Store, Store.GetMaxIndex())); }

private:
	TSparseHashStore<ElementType, KeyFuncs> Store;
};
