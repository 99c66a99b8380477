#pragma once

#include "CoreTypes.h"
#include "Containers/Set.h"
#include "Templates/Tuple.h"

template <typename KeyType, typename ValueType>
struct TDefaultMapKeyFuncs
{
	using ElementType = TPair<KeyType, ValueType>;
	using KeyTypeAlias = KeyType;
	static const KeyType& GetKey(const ElementType& Element) { return Element.Key; }
	template <typename ComparableKey>
	static bool Matches(const KeyType& A, const ComparableKey& B) { return A == B; }
};

// Key-value map iterating in insertion order; keys compare with == and hash with GetTypeHash, so
// FString keys ignore case as in the engine. Adding an existing key replaces its value in place.
template <typename InKeyType, typename InValueType, typename SetAllocator = FDefaultSetAllocator, typename KeyFuncs = void>
class TMap
{
	struct FKeyFuncs
	{
		using KeyType = InKeyType;
		static const InKeyType& GetKey(const TPair<InKeyType, InValueType>& Element) { return Element.Key; }
		template <typename ComparableKey>
		static bool Matches(const InKeyType& A, const ComparableKey& B) { return A == B; }
	};
	using StoreType = TSparseHashStore<TPair<InKeyType, InValueType>, FKeyFuncs>;

public:
	using KeyType = InKeyType;
	using ValueType = InValueType;
	using ElementType = TPair<KeyType, ValueType>;

	TMap() = default;
	TMap(std::initializer_list<ElementType> Init) { for (const ElementType& E : Init) { Add(E.Key, E.Value); } }

	ValueType& Add(const KeyType& Key, const ValueType& Value) { return Store.Emplace(ElementType{Key, Value}).Value; }
	ValueType& Add(const KeyType& Key, ValueType&& Value) { return Store.Emplace(ElementType{Key, MoveTemp(Value)}).Value; }
	ValueType& Add(KeyType&& Key, ValueType&& Value) { return Store.Emplace(ElementType{MoveTemp(Key), MoveTemp(Value)}).Value; }
	ValueType& Add(KeyType&& Key, const ValueType& Value) { return Store.Emplace(ElementType{MoveTemp(Key), Value}).Value; }
	ValueType& Add(const KeyType& Key) { return Store.Emplace(ElementType{Key, ValueType()}).Value; }
	ValueType& Add(const ElementType& Pair) { return Add(Pair.Key, Pair.Value); }
	template <typename K, typename V>
	ValueType& Emplace(K&& Key, V&& Value) { return Store.Emplace(ElementType{KeyType(Forward<K>(Key)), ValueType(Forward<V>(Value))}).Value; }
	template <typename K>
	ValueType& Emplace(K&& Key) { return Store.Emplace(ElementType{KeyType(Forward<K>(Key)), ValueType()}).Value; }

	ValueType& FindOrAdd(const KeyType& Key)
	{
		ElementType* Found = Store.Find(Key);
		return Found ? Found->Value : Add(Key);
	}
	ValueType& FindOrAdd(KeyType&& Key)
	{
		ElementType* Found = Store.Find(Key);
		return Found ? Found->Value : Add(MoveTemp(Key), ValueType());
	}
	ValueType& FindOrAdd(const KeyType& Key, const ValueType& Value)
	{
		ElementType* Found = Store.Find(Key);
		return Found ? Found->Value : Add(Key, Value);
	}
	ValueType* Find(const KeyType& Key)
	{
		ElementType* Found = Store.Find(Key);
		return Found ? &Found->Value : nullptr;
	}
	const ValueType* Find(const KeyType& Key) const
	{
		const ElementType* Found = Store.Find(Key);
		return Found ? &Found->Value : nullptr;
	}
	ValueType FindRef(const KeyType& Key) const
	{
		const ValueType* Found = Find(Key);
		return Found ? *Found : ValueType();
	}
	ValueType& FindChecked(const KeyType& Key)
	{
		ValueType* Found = Find(Key);
		check(Found);
		return *Found;
	}
	const ValueType& FindChecked(const KeyType& Key) const
	{
		const ValueType* Found = Find(Key);
		check(Found);
		return *Found;
	}
	ValueType& operator[](const KeyType& Key) { return FindChecked(Key); }
	const ValueType& operator[](const KeyType& Key) const { return FindChecked(Key); }
	const KeyType* FindKey(const ValueType& Value) const
	{
		for (const ElementType& E : *this)
		{
			if (E.Value == Value) { return &E.Key; }
		}
		return nullptr;
	}
	bool Contains(const KeyType& Key) const { return Store.Find(Key) != nullptr; }
	// Find and Remove by a key of another type, such as a string view, that hashes and compares as KeyType does.
	template <typename ComparableKey>
	ValueType* FindByHash(uint32 KeyHash, const ComparableKey& Key)
	{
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

	int32 Remove(const KeyType& Key) { return Store.Remove(Key); }
	bool RemoveAndCopyValue(const KeyType& Key, ValueType& OutRemovedValue)
	{
		ValueType* Found = Find(Key);
		if (!Found)
		{
			return false;
		}
		OutRemovedValue = MoveTemp(*Found);
		Remove(Key);
		return true;
	}
	ValueType FindAndRemoveChecked(const KeyType& Key)
	{
		ValueType* Found = Find(Key);
		check(Found);
		ValueType Result = MoveTemp(*Found);
		Remove(Key);
		return Result;
	}

	int32 Num() const { return Store.Num(); }
	bool IsEmpty() const { return Store.IsEmpty(); }
	void Empty(int32 ExpectedNumElements = 0) { Store.Empty(); Store.Reserve(ExpectedNumElements); }
	void Reset() { Store.Empty(); }
	void Reserve(int32 Number) { Store.Reserve(Number); }
	void Append(const TMap& Other) { for (const ElementType& E : Other) { Add(E.Key, E.Value); } }

	int32 GetKeys(TArray<KeyType>& OutKeys) const
	{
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
	TMap FilterByPredicate(const PredicateType& Pred) const
	{
		TMap Result;
		for (const ElementType& E : *this)
		{
			if (Pred(E)) { Result.Add(E.Key, E.Value); }
		}
		return Result;
	}

	template <typename PredicateType>
	void KeySort(const PredicateType& Pred) { Store.SortElements([&Pred](const ElementType& A, const ElementType& B) { return Pred(A.Key, B.Key); }, false); }
	template <typename PredicateType>
	void KeyStableSort(const PredicateType& Pred) { Store.SortElements([&Pred](const ElementType& A, const ElementType& B) { return Pred(A.Key, B.Key); }, true); }
	template <typename PredicateType>
	void ValueSort(const PredicateType& Pred) { Store.SortElements([&Pred](const ElementType& A, const ElementType& B) { return Pred(A.Value, B.Value); }, false); }
	template <typename PredicateType>
	void ValueStableSort(const PredicateType& Pred) { Store.SortElements([&Pred](const ElementType& A, const ElementType& B) { return Pred(A.Value, B.Value); }, true); }

	bool operator==(const TMap& Other) const
	{
		if (Num() != Other.Num()) { return false; }
		for (const ElementType& E : *this)
		{
			const ValueType* OtherValue = Other.Find(E.Key);
			if (!OtherValue || !(*OtherValue == E.Value)) { return false; }
		}
		return true;
	}

	template <bool bConst>
	class TMapIterator : public StoreType::template TBaseIterator<bConst>
	{
		using Super = typename StoreType::template TBaseIterator<bConst>;

	public:
		using Super::Super;
		const KeyType& Key() const { return (**this).Key; }
		std::conditional_t<bConst, const ValueType&, ValueType&> Value() const { return (**this).Value; }
	};
	using TIterator = TMapIterator<false>;
	using TConstIterator = TMapIterator<true>;
	TIterator CreateIterator() { return TIterator(Store, 0); }
	TConstIterator CreateConstIterator() const { return TConstIterator(Store, 0); }
	TIterator begin() { return TIterator(Store, 0); }
	TIterator end() { return TIterator(Store, Store.GetMaxIndex()); }
	TConstIterator begin() const { return TConstIterator(Store, 0); }
	TConstIterator end() const { return TConstIterator(Store, Store.GetMaxIndex()); }

private:
	StoreType Store;
};
