#include "CoreMinimal.h"
#include "Containers/ArrayView.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>

TEST(FStringTest, ComparesAndHashesIgnoringCase)
{
	EXPECT_TRUE(FString(TEXT("Hello")) == TEXT("hELLO"));
	EXPECT_FALSE(FString(TEXT("Hello")).Equals(TEXT("hello")));
	EXPECT_EQ(GetTypeHash(FString(TEXT("Abc"))), GetTypeHash(FString(TEXT("aBC"))));
	EXPECT_EQ(FString(TEXT("a.b.c")).Find(TEXT("B")), 2);
	EXPECT_EQ(FString(TEXT("a.b.c")).Find(TEXT("."), ESearchCase::CaseSensitive, ESearchDir::FromEnd), 3);
}

TEST(FStringTest, PrintfFollowsEngineFormatRules)
{
	EXPECT_EQ(FString::Printf(TEXT("%s=%d (%.2f) %5s|%-3d|"), TEXT("x"), 42, 1.5, TEXT("ab"), 7), FString(TEXT("x=42 (1.50)    ab|7  |")));
	EXPECT_EQ(FString::Printf(TEXT("%hs %lld %u %x %%"), "n", int64(-5), 7u, 255), FString(TEXT("n -5 7 ff %")));
	EXPECT_EQ(FString::SanitizeFloat(2.0), FString(TEXT("2.0")));
	EXPECT_EQ(FString::SanitizeFloat(0.125), FString(TEXT("0.125")));
}

TEST(TMapTest, IteratesInInsertionOrderWithCaseInsensitiveKeys)
{
	TMap<FString, int32> Map;
	Map.Add(TEXT("b"), 1);
	Map.Add(TEXT("A"), 2);
	Map.Add(TEXT("B"), 3);
	ASSERT_EQ(Map.Num(), 2);
	TArray<FString> Keys;
	Map.GetKeys(Keys);
	EXPECT_EQ(Keys[0], FString(TEXT("b")));
	EXPECT_EQ(Map.FindRef(TEXT("a")), 2);
	EXPECT_EQ(Map.FindRef(TEXT("b")), 3);
}

TEST(TArrayTest, GetRefAddsReturnTheNewElementWhenTheArrayGrows)
{
	TArray<int32> Array;
	for (int32 Value = 0; Value < 100; ++Value)
	{
		int32& Added = Value % 2 == 0 ? Array.AddDefaulted_GetRef() : Array.Add_GetRef(Value);
		Added = Value;
	}
	for (int32 Value = 0; Value < 100; ++Value)
	{
		EXPECT_EQ(Array[Value], Value);
	}
}

TEST(TArrayViewTest, ViewsAndSortsPartOfAnArray)
{
	TArray<int32> Array = {5, 4, 3, 2, 1};
	const TArrayView<int32> Middle(Array.GetData() + 1, 3);
	Middle.Sort();
	EXPECT_EQ(Array, TArray<int32>({5, 2, 3, 4, 1}));
	const TConstArrayView<int32> Whole(Array);
	EXPECT_EQ(Whole.Num(), 5);
	EXPECT_TRUE(Whole.Contains(4));
	EXPECT_EQ(Whole.Last(), 1);
}

TEST(TMapTest, KeepsInsertionOrderAcrossRemovalsAndPacking)
{
	TMap<int32, int32> Map;
	for (int32 Index = 0; Index < 100; ++Index)
	{
		Map.Add(Index, Index);
	}
	for (int32 Index = 0; Index < 90; ++Index)
	{
		Map.Remove(Index);
	}
	Map.Add(1000, 0);
	Map.Add(95, -1);
	TArray<int32> Keys;
	Map.GetKeys(Keys);
	EXPECT_EQ(Keys, TArray<int32>({90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 1000}));
	EXPECT_EQ(Map.FindRef(95), -1);
	EXPECT_EQ(Map.FindRef(1000), 0);
	EXPECT_FALSE(Map.Contains(5));
}

TEST(TArrayTest, AddingZeroElementsToAnEmptyArrayLeavesItEmpty)
{
	TArray<int32> Array;
	Array.AddZeroed(0);
	Array.SetNumZeroed(0);
	Array.AddUninitialized(0);
	EXPECT_TRUE(Array.IsEmpty());
}

TEST(TSetTest, FindsEveryKeyThroughGrowthRemovalsAndPacking)
{
	TSet<int64> Set;
	for (int64 Key = 0; Key < 5000; ++Key)
	{
		Set.Add(Key * 4096);
	}
	for (int64 Key = 0; Key < 5000; Key += 2)
	{
		EXPECT_EQ(Set.Remove(Key * 4096), 1);
	}
	for (int64 Key = 0; Key < 100; ++Key)
	{
		Set.Add(Key * 4096 + 1);
	}
	EXPECT_EQ(Set.Num(), 2600);
	for (int64 Key = 0; Key < 5000; ++Key)
	{
		EXPECT_EQ(Set.Contains(Key * 4096), Key % 2 == 1);
	}
	EXPECT_TRUE(Set.Contains(99 * 4096 + 1));
	EXPECT_EQ(Set.Array().Last(), 99 * 4096 + 1);
}
