/*
 * Builds a key-value map on TSparseHashStore: an add wraps key and value in a pair and hands it to
 * the store, and a lookup searches by key alone and gives back the pair's value. TMapBase owns the
 * store; the sorts of TSortableMapBase rebuild it in a new order, and TMap adds the initializer
 * list, indexing, merging and comparison. Pointers and references handed out point into the
 * store's own block, so they must not be kept across an add, a removal of their pair or a sort.
 */
#pragma once

#include "CoreTypes.h"
#include "Containers/Set.h"
#include "Templates/Tuple.h"
#include "Templates/UnrealTypeTraits.h"
#include <initializer_list>

template <typename KeyType, typename ValueType>
struct TDefaultMapKeyFuncs
{
	using ElementType = TPair<KeyType, ValueType>;
	using KeyTypeAlias = KeyType;
	static const KeyType& GetKey(const ElementType& Element) { return Element.Key; }
	template <typename ComparableKey>
	static bool Matches(const KeyType& A, const ComparableKey& B) { return A == B; }
};

// Declared ahead because FilterByPredicate in TMapBase returns a TMap. The default arguments stand
// here and may not be repeated at the definition.
template <typename InKeyType, typename InValueType, typename SetAllocator = FDefaultSetAllocator, typename KeyFuncs = void>
class TMap;

namespace UE::Core::Private
{
	// How a map's store finds a pair by its key.
	template <typename InKeyType, typename InValueType>
	struct TMapStoreKeyFuncs
	{
		using KeyType = InKeyType;
		static const InKeyType& GetKey(const TPair<InKeyType, InValueType>& Element) { return Element.Key; }
		template <typename ComparableKey>
		static bool Matches(const InKeyType& A, const ComparableKey& B) { return A == B; }
	};
}

// A key and a value as a map's initializer list spells them.
template <typename KeyInitType, typename ValueInitType>
class TPairInitializer
{
public:
	// The map's constructor uses reference types here, so an initializer then refers to the
	// caller's key and value and must not outlive them.
	KeyInitType Key;
	ValueInitType Value;

	TPairInitializer(KeyInitType InKey, ValueInitType InValue) : Key(InKey), Value(InValue) {}
	template <typename KeyType, typename ValueType>
	TPairInitializer(const TPair<KeyType, ValueType>& Pair) : Key(Pair.Key), Value(Pair.Value)
	{
	}
};

// Key-value map iterating in insertion order; keys compare with == and hash with GetTypeHash, so
// FString keys ignore case as in the engine. Adding an existing key replaces its value in place. The members are
// declared where the engine declares them: most in TMapBase, the sorts in TSortableMapBase.
template <typename KeyType, typename ValueType, typename SetAllocator, typename KeyFuncs>
class TMapBase
{
protected:
	using StoreType = TSparseHashStore<TPair<KeyType, ValueType>, UE::Core::Private::TMapStoreKeyFuncs<KeyType, ValueType>>;

public:
	typedef typename TTypeTraits<KeyType>::ConstPointerType KeyConstPointerType;
	typedef typename TTypeTraits<KeyType>::ConstInitType KeyInitType;
	typedef typename TTypeTraits<ValueType>::ConstInitType ValueInitType;
	typedef TPair<KeyType, ValueType> ElementType;

protected:
	TMapBase() = default;
	// A move takes over the store's blocks and leaves the source an empty map.
	TMapBase(TMapBase&&) = default;
	TMapBase(const TMapBase&) = default;
	TMapBase& operator=(TMapBase&&) = default;
	TMapBase& operator=(const TMapBase&) = default;

public:
	// On an equal key the store assigns the whole pair, key included: with keys that ignore case,
	// adding "abc" over "ABC" leaves the key spelled "abc" in the old position.
	ValueType& Add(const KeyType& Key, const ValueType& Value) { return Store.Emplace(ElementType{Key, Value}).Value; }
	ValueType& Add(const KeyType& Key, ValueType&& Value) { return Store.Emplace(ElementType{Key, MoveTemp(Value)}).Value; }
	ValueType& Add(KeyType&& Key, ValueType&& Value) { return Store.Emplace(ElementType{MoveTemp(Key), MoveTemp(Value)}).Value; }
	ValueType& Add(KeyType&& Key, const ValueType& Value) { return Store.Emplace(ElementType{MoveTemp(Key), Value}).Value; }
	// Resets the value of a key that is already there to ValueType(); FindOrAdd is the call that
	// keeps it.
	ValueType& Add(const KeyType& Key) { return Store.Emplace(ElementType{Key, ValueType()}).Value; }
	ValueType& Add(const ElementType& Pair) { return Add(Pair.Key, Pair.Value); }
	// Key and value are built before the store looks for the key, so moved arguments are used up
	// even when the key exists.
	template <typename K, typename V>
	ValueType& Emplace(K&& Key, V&& Value) { return Store.Emplace(ElementType{KeyType(Forward<K>(Key)), ValueType(Forward<V>(Value))}).Value; }
	template <typename K>
	ValueType& Emplace(K&& Key) { return Store.Emplace(ElementType{KeyType(Forward<K>(Key)), ValueType()}).Value; }

	// Leaves an existing value as it is. A miss searches twice, once here and once inside Add.
	ValueType& FindOrAdd(const KeyType& Key)
	{
		ElementType* Found = Store.Find(Key);
		return Found ? Found->Value : Add(Key);
	}
	// The key is moved from only on a miss; on a hit the caller's key is untouched.
	ValueType& FindOrAdd(KeyType&& Key)
	{
		ElementType* Found = Store.Find(Key);
		return Found ? Found->Value : Add(MoveTemp(Key), ValueType());
	}
	// Value counts only on a miss: with A:1 stored, FindOrAdd(A, 5) returns 1.
	ValueType& FindOrAdd(const KeyType& Key, const ValueType& Value)
	{
		ElementType* Found = Store.Find(Key);
		return Found ? Found->Value : Add(Key, Value);
	}
	ValueType* Find(KeyConstPointerType Key)
	{
		ElementType* Found = Store.Find(Key);
		return Found ? &Found->Value : nullptr;
	}
	const ValueType* Find(KeyConstPointerType Key) const
	{
		const ElementType* Found = Store.Find(Key);
		return Found ? &Found->Value : nullptr;
	}
	// Returns a copy, and ValueType() for a missing key, so a stored default cannot be told from
	// an absent key: for int32 both give 0. Use Find or Contains where that matters.
	ValueType FindRef(KeyConstPointerType Key) const
	{
		const ValueType* Found = Find(Key);
		return Found ? *Found : ValueType();
	}
	ValueType& FindChecked(KeyConstPointerType Key)
	{
		ValueType* Found = Find(Key);
		// The key must be present: the next line dereferences the result.
		check(Found);
		return *Found;
	}
	const ValueType& FindChecked(KeyConstPointerType Key) const
	{
		const ValueType* Found = Find(Key);
		check(Found);
		return *Found;
	}
	const KeyType* FindKey(ValueInitType Value) const
	{
		// Values have no index, so this compares them one by one and returns the first match in
		// iteration order: with A:1, B:2, C:2, looking for 2 gives B.
		for (const ElementType& E : *this)
		{
			if (E.Value == Value) { return &E.Key; }
		}
		return nullptr;
	}
	bool Contains(KeyConstPointerType Key) const { return Store.Find(Key) != nullptr; }
	// Find and Remove by a key of another type, such as a string view, that hashes and compares as KeyType does.
	template <typename ComparableKey>
	ValueType* FindByHash(uint32 KeyHash, const ComparableKey& Key)
	{
		// KeyHash must equal GetTypeHash of the stored key. A store without an index ignores the
		// hash and compares keys directly, so a wrong hash may go unnoticed in a small map and
		// miss once the map grows an index.
		ElementType* Found = Store.FindByHash(KeyHash, Key);
		return Found ? &Found->Value : nullptr;
	}
	template <typename ComparableKey>
	const ValueType* FindByHash(uint32 KeyHash, const ComparableKey& Key) const
	{
		const ElementType* Found = Store.FindByHash(KeyHash, Key);
		return Found ? &Found->Value : nullptr;
	}
	template <typename ComparableKey>
	int32 RemoveByHash(uint32 KeyHash, const ComparableKey& Key) { return Store.RemoveByHash(KeyHash, Key); }

	// Returns 1 if the key was there, else 0, as keys are unique. The other pairs stay at their
	// indices.
	int32 Remove(KeyConstPointerType Key) { return Store.Remove(Key); }

	int32 Num() const { return Store.Num(); }
	bool IsEmpty() const { return Store.IsEmpty(); }
	// The element block is kept even if ExpectedNumElements is smaller; Reserve only grows it.
	// With the default of 0 this does the same as Reset.
	void Empty(int32 ExpectedNumElements = 0) { Store.Empty(); Store.Reserve(ExpectedNumElements); }
	void Reset() { Store.Empty(); }
	// Number is the total to make room for, not an addition to Num().
	void Reserve(int32 Number) { Store.Reserve(Number); }

	int32 GetKeys(TArray<KeyType>& OutKeys) const
	{
		// Earlier contents of OutKeys are dropped, not appended to.
		OutKeys.Reset(Num());
		for (const ElementType& E : *this) { OutKeys.Add(E.Key); }
		return OutKeys.Num();
	}
	int32 GetKeys(TSet<KeyType>& OutKeys) const
	{
		OutKeys.Reset();
		for (const ElementType& E : *this) { OutKeys.Add(E.Key); }
		return OutKeys.Num();
	}
	void GenerateKeyArray(TArray<KeyType>& OutArray) const { GetKeys(OutArray); }
	void GenerateValueArray(TArray<ValueType>& OutArray) const
	{
		OutArray.Reset(Num());
		for (const ElementType& E : *this) { OutArray.Add(E.Value); }
	}
	TArray<ElementType> Array() const
	{
		TArray<ElementType> Result;
		for (const ElementType& E : *this) { Result.Add(E); }
		return Result;
	}
	template <typename PredicateType>
	TMap<KeyType, ValueType, SetAllocator, KeyFuncs> FilterByPredicate(const PredicateType& Pred) const
	{
		TMap<KeyType, ValueType, SetAllocator, KeyFuncs> Result;
		for (const ElementType& E : *this)
		{
			// The predicate sees the whole pair. Matches are copied, in the order of this map.
			if (Pred(E)) { Result.Add(E.Key, E.Value); }
		}
		return Result;
	}



	// Walks the pairs over the store's own iterator; the ranged-for forms are the same walk.
	template <bool bConst, bool bRangedFor = false>
	class TBaseIterator
	{
	public:
		typedef typename StoreType::template TBaseIterator<bConst> PairItType;

	private:
		typedef std::conditional_t<bConst, const ValueType, ValueType> ItValueType;
		typedef std::conditional_t<bConst, const TPair<KeyType, ValueType>, TPair<KeyType, ValueType>> PairType;

	public:
		TBaseIterator(const PairItType& InElementIt) : PairIt(InElementIt) {}

		TBaseIterator& operator++()
		{
			++PairIt;
			return *this;
		}
		explicit operator bool() const { return static_cast<bool>(PairIt); }
		bool operator!() const { return !static_cast<bool>(PairIt); }
		// Compares positions only, not the stores, so both iterators must come from the same map.
		bool operator==(const TBaseIterator& Rhs) const { return PairIt == Rhs.PairIt; }
		bool operator!=(const TBaseIterator& Rhs) const { return PairIt != Rhs.PairIt; }
		// The key stays const even through a mutable iterator: changing it would lose the pair's place in the index.
		const KeyType& Key() const { return PairIt->Key; }
		ItValueType& Value() const { return PairIt->Value; }
		// Gives the whole pair, with a writable Key in the mutable form. Callers must change only
		// Value, as the store would still look for the pair under its old hash.
		PairType& operator*() const { return *PairIt; }
		PairType* operator->() const { return &*PairIt; }

	protected:
		PairItType PairIt;
	};
	class TIterator : public TBaseIterator<false>
	{
	public:
		explicit TIterator(TMapBase& InMap) : TBaseIterator<false>(typename TBaseIterator<false>::PairItType(InMap.Store, 0)) {}
		// Destroys the pair and leaves a hole without shifting the others, so the walk can go on:
		// after removing index 1 of 0 to 2, ++ moves to 2. Advance before reading the iterator or
		// removing again.
		void RemoveCurrent() { this->PairIt.RemoveCurrent(); }
	};
	class TConstIterator : public TBaseIterator<true>
	{
	public:
		explicit TConstIterator(const TMapBase& InMap) : TBaseIterator<true>(typename TBaseIterator<true>::PairItType(InMap.Store, 0)) {}
	};
	using TRangedForIterator = TBaseIterator<false, true>;
	using TRangedForConstIterator = TBaseIterator<true, true>;

	TIterator CreateIterator() { return TIterator(*this); }
	TConstIterator CreateConstIterator() const { return TConstIterator(*this); }
	TRangedForIterator begin() { return TRangedForIterator(typename TRangedForIterator::PairItType(Store, 0)); }
	// The end is the number of slots, holes included, not Num(): five slots with two removed end
	// at 5 while Num() is 3. Do not add during a walk, as an add may pack the holes and shift
	// pairs to lower indices.
	TRangedForIterator end() { return TRangedForIterator(typename TRangedForIterator::PairItType(Store, Store.GetMaxIndex())); }
	TRangedForConstIterator begin() const { return TRangedForConstIterator(typename TRangedForConstIterator::PairItType(Store, 0)); }
	TRangedForConstIterator end() const { return TRangedForConstIterator(typename TRangedForConstIterator::PairItType(Store, Store.GetMaxIndex())); }

protected:
	// Protected rather than private so that the sorts in TSortableMapBase can reach it.
	StoreType Store;
};

template <typename KeyType, typename ValueType, typename SetAllocator, typename KeyFuncs>
class TSortableMapBase : public TMapBase<KeyType, ValueType, SetAllocator, KeyFuncs>
{
protected:
	typedef TMapBase<KeyType, ValueType, SetAllocator, KeyFuncs> Super;

	TSortableMapBase() = default;
	TSortableMapBase(TSortableMapBase&&) = default;
	TSortableMapBase(const TSortableMapBase&) = default;
	TSortableMapBase& operator=(TSortableMapBase&&) = default;
	TSortableMapBase& operator=(const TSortableMapBase&) = default;

public:
	template <typename PREDICATE_CLASS>
	void KeySort(const PREDICATE_CLASS& Pred)
	{
		// The pairs are moved out, sorted and added again, so the sorted order becomes the
		// insertion order. It is not maintained: a key added later goes to the end. Pred gets keys
		// as stored, so pointer keys reach it as pointers.
		this->Store.SortElements([&Pred](const auto& A, const auto& B) { return Pred(A.Key, B.Key); }, false);
	}
	template <typename PREDICATE_CLASS>
	void KeyStableSort(const PREDICATE_CLASS& Pred)
	{
		// Keys are unique, so stability shows only where Pred ranks different keys as equal, such
		// as when comparing lengths.
		this->Store.SortElements([&Pred](const auto& A, const auto& B) { return Pred(A.Key, B.Key); }, true);
	}
	template <typename PREDICATE_CLASS>
	void ValueSort(const PREDICATE_CLASS& Pred)
	{
		this->Store.SortElements([&Pred](const auto& A, const auto& B) { return Pred(A.Value, B.Value); }, false);
	}
	template <typename PREDICATE_CLASS>
	void ValueStableSort(const PREDICATE_CLASS& Pred)
	{
		// Pairs with equal values keep their order: A:2, B:1, C:2 sorted ascending becomes B, A,
		// C.
		this->Store.SortElements([&Pred](const auto& A, const auto& B) { return Pred(A.Value, B.Value); }, true);
	}
};

template <typename InKeyType, typename InValueType, typename SetAllocator, typename KeyFuncs>
class TMap : public TSortableMapBase<InKeyType, InValueType, SetAllocator, KeyFuncs>
{
public:
	typedef InKeyType KeyType;
	typedef InValueType ValueType;
	typedef SetAllocator SetAllocatorType;
	typedef KeyFuncs KeyFuncsType;
	typedef TSortableMapBase<KeyType, ValueType, SetAllocator, KeyFuncs> Super;
	typedef typename Super::KeyInitType KeyInitType;
	typedef typename Super::KeyConstPointerType KeyConstPointerType;
	using typename Super::ElementType;

	TMap() = default;
	TMap(TMap&&) = default;
	TMap(const TMap&) = default;
	TMap& operator=(TMap&&) = default;
	TMap& operator=(const TMap&) = default;
	TMap(std::initializer_list<TPairInitializer<const KeyType&, const ValueType&>> InitList)
	{
		// Counts repeated keys too, so the room may exceed what is needed. The last of equal keys
		// wins but keeps the first one's place: A:1, B:2, A:3 gives A:3, B:2.
		this->Reserve(static_cast<int32>(InitList.size()));
		for (const TPairInitializer<const KeyType&, const ValueType&>& Element : InitList)
		{
			this->Add(Element.Key, Element.Value);
		}
	}

	// Unlike std::map, indexing does not add a missing key; the key must exist.
	ValueType& operator[](KeyConstPointerType Key) { return this->FindChecked(Key); }
	const ValueType& operator[](KeyConstPointerType Key) const { return this->FindChecked(Key); }

	bool RemoveAndCopyValue(KeyInitType Key, ValueType& OutRemovedValue)
	{
		ValueType* Found = this->Find(Key);
		if (!Found)
		{
			// OutRemovedValue is left unchanged when the key is missing.
			return false;
		}
		// The value must be moved out first, because Remove destroys the pair that Found points
		// into.
		OutRemovedValue = MoveTemp(*Found);
		this->Remove(Key);
		return true;
	}
	ValueType FindAndRemoveChecked(KeyConstPointerType Key)
	{
		ValueType* Found = this->Find(Key);
		check(Found);
		ValueType Result = MoveTemp(*Found);
		this->Remove(Key);
		return Result;
	}
	void Append(const TMap& Other)
	{
		for (const ElementType& E : Other)
		{
			// Values of Other win, shared keys keep their place and new ones go to the end: A:1,
			// B:2 with B:5, C:3 appended gives A:1, B:5, C:3.
			this->Add(E.Key, E.Value);
		}
	}

	bool operator==(const TMap& Other) const
	{
		if (this->Num() != Other.Num())
		{
			return false;
		}
		// Order does not matter. With equal counts and unique keys, finding each pair of this map
		// in Other is enough, so no second pass the other way is needed.
		for (const ElementType& E : *this)
		{
			const ValueType* OtherValue = Other.Find(E.Key);
			if (!OtherValue || !(*OtherValue == E.Value))
			{
				return false;
			}
		}
		return true;
	}
};
