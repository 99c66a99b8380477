#pragma once

#include "CoreTypes.h"
#include "Templates/TypeHash.h"
#include <tuple>

template <typename KeyType, typename ValueType>
struct TPair
{
	KeyType Key;
	ValueType Value;

	bool operator==(const TPair& Other) const { return Key == Other.Key && Value == Other.Value; }
	bool operator!=(const TPair& Other) const { return !(*this == Other); }
	bool operator<(const TPair& Other) const { return Key < Other.Key || (!(Other.Key < Key) && Value < Other.Value); }
};

template <typename KeyType, typename ValueType>
TPair<KeyType, ValueType> MakeTuple(const KeyType& Key, const ValueType& Value) { return TPair<KeyType, ValueType>{Key, Value}; }

template <typename KeyType, typename ValueType>
uint32 GetTypeHash(const TPair<KeyType, ValueType>& Pair) { return HashCombine(GetTypeHash(Pair.Key), GetTypeHash(Pair.Value)); }

template <typename... Types>
using TTuple = std::tuple<Types...>;
