#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Templates/TypeHash.h"
#include <optional>
#include <vector>

// The element store behind TSet and TMap: a sparse array that iterates in insertion order (an element
// added after a removal goes to the end) and a hash index on the key. Holes left by removals are packed
// away once they outnumber the elements. As in the engine's set, the index is a power-of-two array of
// buckets whose elements are chained through their slots, so that an addition allocates nothing of its own.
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
		ElementType Element(Forward<ArgsType>(Args)...);
		const KeyType& Key = KeyFuncs::GetKey(Element);
		const uint32 Hash = GetTypeHash(Key);
		if (const int32 Existing = FindIndex(Key, Hash); Existing != INDEX_NONE)
		{
			*Elements[Existing] = MoveTemp(Element);
			return *Elements[Existing];
		}
		if (NumHoles > NumElements && NumHoles > MinHolesToPack)
		{
			Pack();
		}
		const int32 Index = static_cast<int32>(Elements.size());
		Elements.emplace_back(MoveTemp(Element));
		Hashes.push_back(Hash);
		NextInBucket.push_back(INDEX_NONE);
		++NumElements;
		if (Elements.size() > Buckets.size())
		{
			Rehash(Elements.size());
		}
		else
		{
			LinkIntoBucket(Index);
		}
		return *Elements[Index];
	}

	template <typename ComparableKey>
	ElementType* Find(const ComparableKey& Key)
	{
		const int32 Index = FindIndex(Key, GetTypeHash(Key));
		return Index == INDEX_NONE ? nullptr : &*Elements[Index];
	}
	template <typename ComparableKey>
	const ElementType* Find(const ComparableKey& Key) const
	{
		return const_cast<TSparseHashStore*>(this)->Find(Key);
	}

	template <typename ComparableKey>
	int32 Remove(const ComparableKey& Key)
	{
		const uint32 Hash = GetTypeHash(Key);
		const int32 Index = FindIndex(Key, Hash);
		if (Index == INDEX_NONE)
		{
			return 0;
		}
		RemoveAtIndex(Index, Hash);
		return 1;
	}

	void RemoveAtIndex(int32 Index)
	{
		RemoveAtIndex(Index, Hashes[Index]);
	}

	void Empty()
	{
		Elements.clear();
		Hashes.clear();
		NextInBucket.clear();
		Buckets.clear();
		NumElements = 0;
		NumHoles = 0;
	}

	void Reserve(int32 Number)
	{
		Elements.reserve(Number);
		Hashes.reserve(Number);
		NextInBucket.reserve(Number);
		if (static_cast<size_t>(Number) > Buckets.size())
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
		for (std::optional<ElementType>& Slot : Elements)
		{
			if (Slot)
			{
				Packed.push_back(MoveTemp(*Slot));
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

	int32 GetMaxIndex() const { return static_cast<int32>(Elements.size()); }
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < GetMaxIndex() && Elements[Index].has_value(); }
	ElementType& At(int32 Index) { return *Elements[Index]; }
	const ElementType& At(int32 Index) const { return *Elements[Index]; }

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
	template <typename ComparableKey>
	int32 FindIndex(const ComparableKey& Key, uint32 Hash) const
	{
		if (Buckets.empty())
		{
			return INDEX_NONE;
		}
		for (int32 Index = Buckets[Hash & (Buckets.size() - 1)]; Index != INDEX_NONE; Index = NextInBucket[Index])
		{
			if (Hashes[Index] == Hash && KeyFuncs::Matches(KeyFuncs::GetKey(*Elements[Index]), Key))
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}

	void LinkIntoBucket(int32 Index)
	{
		int32& Head = Buckets[Hashes[Index] & (Buckets.size() - 1)];
		NextInBucket[Index] = Head;
		Head = Index;
	}

	// Sizes the buckets to a power of two of at least MinBuckets and chains every element again.
	void Rehash(size_t MinBuckets)
	{
		size_t NumBuckets = 8;
		while (NumBuckets < MinBuckets)
		{
			NumBuckets *= 2;
		}
		Buckets.assign(NumBuckets, INDEX_NONE);
		for (int32 Index = 0; Index < static_cast<int32>(Elements.size()); ++Index)
		{
			if (Elements[Index].has_value())
			{
				LinkIntoBucket(Index);
			}
		}
	}

	void RemoveAtIndex(int32 Index, uint32 Hash)
	{
		int32* Link = &Buckets[Hash & (Buckets.size() - 1)];
		while (*Link != Index)
		{
			Link = &NextInBucket[*Link];
		}
		*Link = NextInBucket[Index];
		Elements[Index].reset();
		--NumElements;
		++NumHoles;
	}

	void Pack()
	{
		std::vector<std::optional<ElementType>> Packed;
		std::vector<uint32> PackedHashes;
		Packed.reserve(NumElements);
		PackedHashes.reserve(NumElements);
		for (size_t Index = 0; Index < Elements.size(); ++Index)
		{
			if (Elements[Index])
			{
				Packed.push_back(MoveTemp(Elements[Index]));
				PackedHashes.push_back(Hashes[Index]);
			}
		}
		Elements = MoveTemp(Packed);
		Hashes = MoveTemp(PackedHashes);
		NextInBucket.assign(Elements.size(), INDEX_NONE);
		NumHoles = 0;
		Rehash(Elements.size());
	}

	static constexpr int32 MinHolesToPack = 16;

	std::vector<std::optional<ElementType>> Elements;
	// Per slot: the key's hash and the next slot of the same bucket (INDEX_NONE ends a chain).
	std::vector<uint32> Hashes;
	std::vector<int32> NextInBucket;
	// Per bucket: the first slot of its chain.
	std::vector<int32> Buckets;
	int32 NumElements = 0;
	int32 NumHoles = 0;
};

template <typename ElementType>
struct DefaultKeyFuncs
{
	using KeyType = ElementType;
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

	TSet() = default;
	TSet(std::initializer_list<ElementType> Init) { for (const ElementType& E : Init) { Add(E); } }
	explicit TSet(const TArray<ElementType>& Array) { Append(Array); }

	FSetElementId Add(const ElementType& Element) { Store.Emplace(Element); return FSetElementId{0}; }
	FSetElementId Add(ElementType&& Element) { Store.Emplace(MoveTemp(Element)); return FSetElementId{0}; }
	FSetElementId Add(const ElementType& Element, bool* bIsAlreadyInSetPtr)
	{
		if (bIsAlreadyInSetPtr)
		{
			*bIsAlreadyInSetPtr = Contains(Element);
		}
		return Add(Element);
	}
	template <typename... ArgsType>
	FSetElementId Emplace(ArgsType&&... Args) { Store.Emplace(Forward<ArgsType>(Args)...); return FSetElementId{0}; }
	template <typename RangeType>
	void Append(const RangeType& Range) { for (const ElementType& E : Range) { Add(E); } }

	int32 Remove(const typename KeyFuncs::KeyType& Key) { return Store.Remove(Key); }
	bool Contains(const typename KeyFuncs::KeyType& Key) const { return Store.Find(Key) != nullptr; }
	ElementType* Find(const typename KeyFuncs::KeyType& Key) { return Store.Find(Key); }
	const ElementType* Find(const typename KeyFuncs::KeyType& Key) const { return Store.Find(Key); }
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

	using TIterator = typename TSparseHashStore<ElementType, KeyFuncs>::template TBaseIterator<false>;
	using TConstIterator = typename TSparseHashStore<ElementType, KeyFuncs>::template TBaseIterator<true>;
	TIterator CreateIterator() { return TIterator(Store, 0); }
	TConstIterator CreateConstIterator() const { return TConstIterator(Store, 0); }
	TIterator begin() { return TIterator(Store, 0); }
	TIterator end() { return TIterator(Store, Store.GetMaxIndex()); }
	TConstIterator begin() const { return TConstIterator(Store, 0); }
	TConstIterator end() const { return TConstIterator(Store, Store.GetMaxIndex()); }

private:
	TSparseHashStore<ElementType, KeyFuncs> Store;
};
