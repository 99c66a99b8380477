#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Templates/TypeHash.h"
#include <optional>
#include <unordered_map>
#include <vector>

// The element store behind TSet and TMap: a sparse array that iterates in insertion order (an element
// added after a removal goes to the end) and a hash index on the key. Holes left by removals are packed
// away once they outnumber the elements.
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
		Buckets.emplace(Hash, Index);
		++NumElements;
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
		RemoveAtIndex(Index, GetTypeHash(KeyFuncs::GetKey(*Elements[Index])));
	}

	void Empty()
	{
		Elements.clear();
		Buckets.clear();
		NumElements = 0;
		NumHoles = 0;
	}

	void Reserve(int32 Number)
	{
		Elements.reserve(Number);
		Buckets.reserve(Number);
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
		auto [First, Last] = Buckets.equal_range(Hash);
		for (auto It = First; It != Last; ++It)
		{
			if (KeyFuncs::Matches(KeyFuncs::GetKey(*Elements[It->second]), Key))
			{
				return It->second;
			}
		}
		return INDEX_NONE;
	}

	void RemoveAtIndex(int32 Index, uint32 Hash)
	{
		auto [First, Last] = Buckets.equal_range(Hash);
		for (auto It = First; It != Last; ++It)
		{
			if (It->second == Index)
			{
				Buckets.erase(It);
				break;
			}
		}
		Elements[Index].reset();
		--NumElements;
		++NumHoles;
	}

	void Pack()
	{
		std::vector<std::optional<ElementType>> Packed;
		Packed.reserve(NumElements);
		Buckets.clear();
		for (std::optional<ElementType>& Slot : Elements)
		{
			if (Slot)
			{
				Buckets.emplace(GetTypeHash(KeyFuncs::GetKey(*Slot)), static_cast<int32>(Packed.size()));
				Packed.push_back(MoveTemp(Slot));
			}
		}
		Elements = MoveTemp(Packed);
		NumHoles = 0;
	}

	static constexpr int32 MinHolesToPack = 16;

	std::vector<std::optional<ElementType>> Elements;
	std::unordered_multimap<uint32, int32> Buckets;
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
