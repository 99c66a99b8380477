#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/ArrayView.h"
#include "HAL/UnrealMemory.h"
#include "Templates/UnrealTypeTraits.h"
#include "Templates/TypeHash.h"
#include <algorithm>
#include <bit>
#include <new>
#include <vector>

// The element store behind TSet and TMap: a sparse array of elements that iterates in insertion order (an element
// added after a removal goes to the end) and a chained hash index. Small stores have no index and scan their few
// elements instead. Holes left by removals are packed away once they outnumber the elements. References to elements
// stay valid until the next add or removal. A store without an index compares keys directly and works out no hashes
// until it grows one.
//
// The elements lie in one block of exactly the room asked for. What only some stores need (each element's hash and
// next element of its bucket, the marks of holes, the buckets) lies in a second block made when the store first has a
// hole or an index: a JSON object of a few members costs its members' bytes and no more, and the store itself is
// 32 bytes.
template <typename ElementType, typename KeyFuncs>
class TSparseHashStore
{
public:
	using KeyType = typename KeyFuncs::KeyType;

	TSparseHashStore() = default;
	TSparseHashStore(const TSparseHashStore& Other) { CopyFrom(Other); }
	TSparseHashStore(TSparseHashStore&& Other) noexcept
		: Elements(Other.Elements), MaxIndex(Other.MaxIndex), Capacity(Other.Capacity), NumElements(Other.NumElements), Index(Other.Index)
	{
		Other.Forget();
	}
	TSparseHashStore& operator=(const TSparseHashStore& Other)
	{
		if (this != &Other)
		{
			Release();
			CopyFrom(Other);
		}
		return *this;
	}
	TSparseHashStore& operator=(TSparseHashStore&& Other) noexcept
	{
		if (this != &Other)
		{
			Release();
			Elements = Other.Elements;
			MaxIndex = Other.MaxIndex;
			Capacity = Other.Capacity;
			NumElements = Other.NumElements;
			Index = Other.Index;
			Other.Forget();
		}
		return *this;
	}
	~TSparseHashStore() { Release(); }

	int32 Num() const { return NumElements; }
	bool IsEmpty() const { return NumElements == 0; }

	template <typename... ArgsType>
	ElementType& Emplace(ArgsType&&... Args)
	{
		if constexpr (sizeof...(ArgsType) == 1 && (std::is_same_v<ArgsType, ElementType> && ...))
		{
			// An element handed over whole is moved once, into its place.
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
		const int32 Found = FindIndex(Key, Hash);
		return Found == INDEX_NONE ? nullptr : Elements + Found;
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
		const int32 Found = FindIndex(Key, Hash);
		if (Found == INDEX_NONE)
		{
			return 0;
		}
		RemoveAtIndex(Found);
		return 1;
	}
	template <typename ComparableKey>
	int32 Remove(const ComparableKey& Key) { return RemoveByHash(GetTypeHash(Key), Key); }

	void RemoveAtIndex(int32 ElementIndex)
	{
		if (!Index)
		{
			ResizeIndex(Capacity, 0);
		}
		if (IsHashed())
		{
			Unlink(ElementIndex);
		}
		Elements[ElementIndex].~ElementType();
		Nexts()[ElementIndex] = HoleMark;
		--NumElements;
	}

	// Keeps the room of the elements, as the standard library's containers did that the store was first built on.
	void Empty()
	{
		DestructElements();
		MaxIndex = 0;
		NumElements = 0;
		FreeIndex();
	}

	void Reserve(int32 Number)
	{
		if (Number > Capacity)
		{
			GrowElements(Number);
		}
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
		for (int32 ElementIndex = 0; ElementIndex < MaxIndex; ++ElementIndex)
		{
			if (!IsHole(ElementIndex))
			{
				Packed.push_back(MoveTemp(Elements[ElementIndex]));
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

	int32 GetMaxIndex() const { return MaxIndex; }
	bool IsValidIndex(int32 ElementIndex) const { return ElementIndex >= 0 && ElementIndex < MaxIndex && !IsHole(ElementIndex); }
	ElementType& At(int32 ElementIndex) { return Elements[ElementIndex]; }
	const ElementType& At(int32 ElementIndex) const { return Elements[ElementIndex]; }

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
	// The head of the block that marks holes and holds the hash index; behind it lie each element's hash
	// (Capacity of them), each element's next element in its bucket or HoleMark (Capacity), and the buckets' first
	// elements (NumBuckets). Without buckets it only marks holes.
	struct FIndex
	{
		int32 NumBuckets;
	};

	// Adds Element, or moves it over the element of an equal key.
	ElementType& EmplaceElement(ElementType&& Element)
	{
		// A store without an index needs no hash: it is worked out once the store grows an index.
		const bool bHashed = IsHashed();
		uint32 Hash = bHashed ? GetTypeHash(KeyFuncs::GetKey(Element)) : 0;
		if (const int32 Existing = FindIndex(KeyFuncs::GetKey(Element), Hash); Existing != INDEX_NONE)
		{
			Elements[Existing] = MoveTemp(Element);
			return Elements[Existing];
		}
		const int32 NumHoles = MaxIndex - NumElements;
		if (NumHoles > NumElements && NumHoles > MinHolesToPack)
		{
			Pack();
		}
		// Packing may have built the index or dropped it.
		if (!bHashed && IsHashed())
		{
			Hash = GetTypeHash(KeyFuncs::GetKey(Element));
		}
		if (MaxIndex == Capacity)
		{
			// Most stores hold a few elements: start with room for some rather than growing one at a time.
			GrowElements(Capacity == 0 ? MinCapacity : Capacity * 2);
		}
		const int32 NewIndex = MaxIndex;
		// Made in its place: a key moved through temporaries costs a copy of its characters per move.
		new (Elements + NewIndex) ElementType(MoveTemp(Element));
		if (Index)
		{
			Hashes()[NewIndex] = Hash;
			Nexts()[NewIndex] = INDEX_NONE;
		}
		++MaxIndex;
		++NumElements;
		if (MaxIndex > GetIndexCapacity())
		{
			Rehash(MaxIndex);
		}
		else if (IsHashed())
		{
			Link(NewIndex);
		}
		return Elements[NewIndex];
	}

	template <typename ComparableKey>
	int32 FindIndex(const ComparableKey& Key, uint32 Hash) const
	{
		if (!IsHashed())
		{
			// Elements of a store without an index carry no hash: the few keys are compared directly.
			for (int32 ElementIndex = 0; ElementIndex < MaxIndex; ++ElementIndex)
			{
				if (!IsHole(ElementIndex) && KeyFuncs::Matches(KeyFuncs::GetKey(Elements[ElementIndex]), Key))
				{
					return ElementIndex;
				}
			}
			return INDEX_NONE;
		}
		const uint32* const ElementHashes = Hashes();
		const int32* const ElementNexts = Nexts();
		for (int32 ElementIndex = Buckets()[Hash & (Index->NumBuckets - 1)]; ElementIndex != INDEX_NONE; ElementIndex = ElementNexts[ElementIndex])
		{
			if (ElementHashes[ElementIndex] == Hash && KeyFuncs::Matches(KeyFuncs::GetKey(Elements[ElementIndex]), Key))
			{
				return ElementIndex;
			}
		}
		return INDEX_NONE;
	}

	bool IsHashed() const { return Index && Index->NumBuckets > 0; }
	bool IsHole(int32 ElementIndex) const { return Index && Nexts()[ElementIndex] == HoleMark; }
	uint32* Hashes() const { return reinterpret_cast<uint32*>(Index + 1); }
	int32* Nexts() const { return reinterpret_cast<int32*>(Hashes() + Capacity); }
	int32* Buckets() const { return Nexts() + Capacity; }

	// Elements the index can take before it grows; a store without one scans up to MaxUnindexedElements.
	int32 GetIndexCapacity() const { return IsHashed() ? Index->NumBuckets : MaxUnindexedElements; }

	void Link(int32 ElementIndex)
	{
		int32& Head = Buckets()[Hashes()[ElementIndex] & (Index->NumBuckets - 1)];
		Nexts()[ElementIndex] = Head;
		Head = ElementIndex;
	}

	void Unlink(int32 ElementIndex)
	{
		int32* const ElementNexts = Nexts();
		int32* Next = &Buckets()[Hashes()[ElementIndex] & (Index->NumBuckets - 1)];
		while (*Next != ElementIndex)
		{
			Next = &ElementNexts[*Next];
		}
		*Next = ElementNexts[ElementIndex];
	}

	// Moves the elements to a block of NewCapacity, holes staying where they are, and the index's entries with them. An
	// indexed store's buckets grow with it to one per element it has room for, in the same new block: growing them
	// on the next add instead made a second block at once.
	void GrowElements(int32 NewCapacity)
	{
		ElementType* const NewElements = static_cast<ElementType*>(FMemory::Malloc(sizeof(ElementType) * static_cast<SIZE_T>(NewCapacity), alignof(ElementType)));
		for (int32 ElementIndex = 0; ElementIndex < MaxIndex; ++ElementIndex)
		{
			if (!IsHole(ElementIndex))
			{
				new (NewElements + ElementIndex) ElementType(MoveTemp(Elements[ElementIndex]));
				Elements[ElementIndex].~ElementType();
			}
		}
		FMemory::Free(Elements);
		Elements = NewElements;
		if (!Index)
		{
			Capacity = NewCapacity;
			return;
		}
		const int32 NumBuckets = IsHashed() ? std::max(Index->NumBuckets, static_cast<int32>(std::bit_ceil(static_cast<uint32>(NewCapacity)))) : 0;
		const bool bKeepBuckets = NumBuckets == Index->NumBuckets;
		ResizeIndex(NewCapacity, NumBuckets, bKeepBuckets);
		Capacity = NewCapacity;
		if (!bKeepBuckets)
		{
			LinkAll();
		}
	}

	void LinkAll()
	{
		for (int32 ElementIndex = 0; ElementIndex < MaxIndex; ++ElementIndex)
		{
			if (!IsHole(ElementIndex))
			{
				Link(ElementIndex);
			}
		}
	}

	// Makes the index block for NewCapacity elements and NumBuckets buckets, keeping each element's hash and its next
	// element or hole mark, and the buckets if told to (else they are left empty for linking). Capacity is the
	// caller's to change.
	void ResizeIndex(int32 NewCapacity, int32 NumBuckets, bool bKeepBuckets = false)
	{
		const SIZE_T Bytes = sizeof(FIndex) + sizeof(uint32) * (2 * static_cast<SIZE_T>(NewCapacity) + NumBuckets);
		FIndex* const NewIndex = static_cast<FIndex*>(FMemory::Malloc(Bytes, alignof(FIndex)));
		NewIndex->NumBuckets = NumBuckets;
		uint32* const NewHashes = reinterpret_cast<uint32*>(NewIndex + 1);
		int32* const NewNexts = reinterpret_cast<int32*>(NewHashes + NewCapacity);
		int32* const NewBuckets = NewNexts + NewCapacity;
		if (Index)
		{
			FMemory::Memcpy(NewHashes, Hashes(), sizeof(uint32) * MaxIndex);
			FMemory::Memcpy(NewNexts, Nexts(), sizeof(int32) * MaxIndex);
		}
		else
		{
			std::fill_n(NewNexts, MaxIndex, INDEX_NONE);
		}
		if (bKeepBuckets)
		{
			FMemory::Memcpy(NewBuckets, Buckets(), sizeof(int32) * NumBuckets);
		}
		else
		{
			std::fill_n(NewBuckets, NumBuckets, INDEX_NONE);
		}
		FreeIndex();
		Index = NewIndex;
	}

	// Rebuilds the index with a power-of-two number of buckets, at least one per element and at least MinElements, or
	// drops it when a scan is as quick.
	void Rehash(int32 MinElements)
	{
		const int32 NumSlots = std::max(MinElements, MaxIndex);
		if (NumSlots <= MaxUnindexedElements)
		{
			if (NumElements == MaxIndex)
			{
				FreeIndex();
			}
			else if (IsHashed())
			{
				ResizeIndex(Capacity, 0);
			}
			return;
		}
		// The elements' hashes are known only while the store has an index.
		const bool bHashesKnown = IsHashed();
		ResizeIndex(Capacity, static_cast<int32>(std::bit_ceil(static_cast<uint32>(NumSlots))));
		if (!bHashesKnown)
		{
			uint32* const ElementHashes = Hashes();
			for (int32 ElementIndex = 0; ElementIndex < MaxIndex; ++ElementIndex)
			{
				if (!IsHole(ElementIndex))
				{
					ElementHashes[ElementIndex] = GetTypeHash(KeyFuncs::GetKey(Elements[ElementIndex]));
				}
			}
		}
		LinkAll();
	}

	// Moves the elements over the holes, keeping their order, then rebuilds or drops the index.
	void Pack()
	{
		int32 Packed = 0;
		for (int32 ElementIndex = 0; ElementIndex < MaxIndex; ++ElementIndex)
		{
			if (IsHole(ElementIndex))
			{
				continue;
			}
			if (Packed != ElementIndex)
			{
				new (Elements + Packed) ElementType(MoveTemp(Elements[ElementIndex]));
				Elements[ElementIndex].~ElementType();
				Hashes()[Packed] = Hashes()[ElementIndex];
			}
			Nexts()[Packed] = INDEX_NONE;
			++Packed;
		}
		MaxIndex = Packed;
		Rehash(MaxIndex);
	}

	void CopyFrom(const TSparseHashStore& Other)
	{
		if (Other.MaxIndex == 0)
		{
			return;
		}
		Elements = static_cast<ElementType*>(FMemory::Malloc(sizeof(ElementType) * static_cast<SIZE_T>(Other.MaxIndex), alignof(ElementType)));
		for (int32 ElementIndex = 0; ElementIndex < Other.MaxIndex; ++ElementIndex)
		{
			if (!Other.IsHole(ElementIndex))
			{
				new (Elements + ElementIndex) ElementType(Other.Elements[ElementIndex]);
			}
		}
		MaxIndex = Other.MaxIndex;
		Capacity = Other.MaxIndex;
		NumElements = Other.NumElements;
		if (Other.Index)
		{
			const int32 NumBuckets = Other.Index->NumBuckets;
			Index = static_cast<FIndex*>(FMemory::Malloc(sizeof(FIndex) + sizeof(uint32) * (2 * static_cast<SIZE_T>(Capacity) + NumBuckets), alignof(FIndex)));
			Index->NumBuckets = NumBuckets;
			FMemory::Memcpy(Hashes(), Other.Hashes(), sizeof(uint32) * MaxIndex);
			FMemory::Memcpy(Nexts(), Other.Nexts(), sizeof(int32) * MaxIndex);
			FMemory::Memcpy(Buckets(), Other.Buckets(), sizeof(int32) * NumBuckets);
		}
	}

	void DestructElements()
	{
		for (int32 ElementIndex = 0; ElementIndex < MaxIndex; ++ElementIndex)
		{
			if (!IsHole(ElementIndex))
			{
				Elements[ElementIndex].~ElementType();
			}
		}
	}

	void FreeIndex()
	{
		FMemory::Free(Index);
		Index = nullptr;
	}

	void Release()
	{
		DestructElements();
		FMemory::Free(Elements);
		FreeIndex();
		Forget();
	}

	void Forget()
	{
		Elements = nullptr;
		MaxIndex = 0;
		Capacity = 0;
		NumElements = 0;
		Index = nullptr;
	}

	static constexpr int32 HoleMark = -2;
	static constexpr int32 MinHolesToPack = 16;
	static constexpr int32 MaxUnindexedElements = 8;
	static constexpr int32 MinCapacity = 4;

	ElementType* Elements = nullptr;
	int32 MaxIndex = 0;
	int32 Capacity = 0;
	int32 NumElements = 0;
	FIndex* Index = nullptr;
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
