/*
 * Checks the ordering, ownership and lifetime rules of delegates, function wrappers, unique
 * pointers, arrays and sets. The tests share no mutable state: each builds its own objects and
 * reads the effect through a local log, a counter or the container itself. FListener records what
 * a bound method received, and FCounted reports destructions through a reference to the test's own
 * integer. Within a test the order of steps matters, because later expectations build on the state
 * left by earlier calls.
 */
#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "Templates/Function.h"
#include "Templates/SharedPointer.h"
#include "Templates/UniquePtr.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
	// Packs both arguments into one number, so value 3 with payload 7 is heard as 37. The
	// TSharedFromThis base lets CreateSP take a plain pointer and still follow the shared
	// lifetime.
	struct FListener : TSharedFromThis<FListener>
	{
		TArray<int32> Heard;
		void Hear(int32 Value, int32 Payload) { Heard.Add(Value * 10 + Payload); }
	};

	// Counts its own destructions, to see when an owner frees it.
	struct FCounted
	{
		explicit FCounted(int32& InDestroyed) : Destroyed(InDestroyed) {}
		virtual ~FCounted() { ++Destroyed; }
		// A reference to the caller's counter, which must outlive the object because the
		// destructor writes to it.
		int32& Destroyed;
	};
	struct FDerivedCounted : FCounted
	{
		using FCounted::FCounted;
	};
}

TEST(TMulticastDelegateTest, BroadcastCallsTheLastAddedFirstAndNeitherWhatItRemovesNorWhatItAdds)
{
	TMulticastDelegate<void(int32)> Event;
	std::vector<std::string> Calls;
	// The lambda's parameter is the broadcast round, which only the last listener uses.
	Event.AddLambda([&Calls](int32) { Calls.push_back("first"); });
	const FDelegateHandle Second = Event.AddLambda([&Calls](int32) { Calls.push_back("second"); });
	FDelegateHandle Self;
	// Removes itself while it runs: what it holds must outlive the call.
	Self = Event.AddLambda([&Event, &Self, &Calls, Name = std::string("self")](int32) {
		EXPECT_TRUE(Event.Remove(Self));
		Calls.push_back(Name);
	});
	Event.AddLambda([&](int32 Round) {
		Calls.push_back("last");
		if (Round == 1)
		{
			// The walk goes from newest to oldest, so "second" has not been reached yet and is
			// dropped before its turn.
			EXPECT_TRUE(Event.Remove(Second));
			// Added during round 1 only, and first heard in round 2, where it leads as the newest.
			Event.AddLambda([&Calls](int32) { Calls.push_back("late"); });
		}
	});

	Event.Broadcast(1);
	EXPECT_EQ(Calls, (std::vector<std::string>{"last", "self", "first"}));
	Calls.clear();
	Event.Broadcast(2);
	EXPECT_EQ(Calls, (std::vector<std::string>{"late", "last", "first"}));
	// The handle was used up during round 1, so a second removal finds nothing.
	EXPECT_FALSE(Event.Remove(Self));
}

TEST(TDelegateTest, AMethodOfASharedObjectGetsItsPayloadAndIsUnboundOnceTheObjectIsGone)
{
	TSharedPtr<FListener> Listener = MakeShared<FListener>();
	// The payload 7 is stored in the binding and passed after the call's own argument.
	const TDelegate<void(int32)> Delegate = TDelegate<void(int32)>::CreateSP(Listener.Get(), &FListener::Hear, 7);
	const TDelegate<void(int32)> Copy = Delegate;
	EXPECT_TRUE(Delegate.ExecuteIfBound(3));
	EXPECT_TRUE(Copy.ExecuteIfBound(4));
	EXPECT_EQ(Listener->Heard, TArray<int32>({37, 47}));
	// A copy is the same binding: one handle, one object.
	EXPECT_TRUE(Copy.GetHandle() == Delegate.GetHandle());
	EXPECT_TRUE(Copy.IsBoundToObject(Listener.Get()));

	// This drops the only strong reference, so both delegates lose their target.
	Listener.Reset();
	EXPECT_FALSE(Delegate.IsBound());
	EXPECT_FALSE(Copy.ExecuteIfBound(5));
}

TEST(TFunctionTest, CopiesOwnTheirCallableAndMovingOrAnEmptyCallableLeavesAFunctionUnset)
{
	int32 (*NullFunction)(int32) = nullptr;
	const TFunction<int32(int32)> FromNull(NullFunction);
	EXPECT_FALSE(FromNull.IsSet());

	// The count lives inside the callable. Copy is taken at 0, so Counter reaches 4 while Copy
	// goes to 5 on its own.
	TFunction<int32(int32)> Counter = [Count = 0](int32 Step) mutable { return Count += Step; };
	TFunction<int32(int32)> Copy = Counter;
	EXPECT_EQ(Counter(2), 2);
	EXPECT_EQ(Counter(2), 4);
	EXPECT_EQ(Copy(5), 5);

	// The count of 4 travels with the move, so adding 1 gives 5.
	TFunction<int32(int32)> Moved = MoveTemp(Counter);
	EXPECT_FALSE(Counter.IsSet());
	EXPECT_EQ(Moved(1), 5);
	// Takes over Copy's count of 5 as a separate callable, so each reaches 6 by itself.
	Moved = Copy;
	EXPECT_EQ(Moved(1), 6);
	EXPECT_EQ(Copy(1), 6);
	Moved = nullptr;
	EXPECT_FALSE(Moved);

	TUniqueFunction<int32(int32)> Unique(MoveTemp(Copy));
	EXPECT_FALSE(Copy.IsSet());
	EXPECT_EQ(Unique(1), 7);
}

TEST(TUniquePtrTest, FreesWhatItOwnsWhenResetReassignedOrDestroyedAndNotWhatItReleased)
{
	int32 Destroyed = 0;
	{
		TUniquePtr<FCounted> Owner = MakeUnique<FCounted>(Destroyed);
		Owner.Reset(new FCounted(Destroyed));
		EXPECT_EQ(Destroyed, 1);
		// The second object is freed here, and ownership passes from a pointer to the derived
		// type.
		Owner = TUniquePtr<FDerivedCounted>(new FDerivedCounted(Destroyed));
		EXPECT_EQ(Destroyed, 2);
		TUniquePtr<FCounted> Taken = MoveTemp(Owner);
		EXPECT_FALSE(Owner.IsValid());
		EXPECT_EQ(Destroyed, 2);
		// Release gives up ownership before the temporary dies, so only the explicit delete raises
		// the count to 3.
		FCounted* Released = TUniquePtr<FCounted>(new FCounted(Destroyed)).Release();
		delete Released;
		EXPECT_EQ(Destroyed, 3);
	}
	// Taken left the scope holding the derived object, which is the fourth destruction.
	EXPECT_EQ(Destroyed, 4);
}

TEST(TArrayTest, AppendsCopiesOrMovesOfAnotherElementTypeAndFiltersIntoANewArray)
{
	TArray<FString> Names = {TEXT("a")};
	// The elements are raw character pointers, so Append has to build an FString from each.
	const TArray<const TCHAR*> Texts = {TEXT("b"), TEXT("c")};
	Names.Append(Texts);
	TArray<FString> More = {TEXT("d")};
	Names.Append(MoveTemp(More));
	EXPECT_TRUE(More.IsEmpty());
	ASSERT_EQ(Names.Num(), 4);
	EXPECT_TRUE(Names[1].Equals(TEXT("b"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(Names[3].Equals(TEXT("d"), ESearchCase::CaseSensitive));
	const TArray<FString> Filtered = Names.FilterByPredicate([](const FString& Name) { return Name != TEXT("c"); });
	EXPECT_EQ(Filtered.Num(), 3);
	// Filtering left Names as it was, so "c" is still at index 2.
	EXPECT_EQ(Names.IndexOfByPredicate([](const FString& Name) { return Name == TEXT("c"); }), 2);
}

TEST(TSetTest, AddSaysWhetherTheElementWasThereAndAnIteratorRemovesAsItWalks)
{
	TSet<int32> Set(TArray<int32>({1, 2, 3, 4}));
	bool bAlreadyInSet = false;
	Set.Add(3, &bAlreadyInSet);
	EXPECT_TRUE(bAlreadyInSet);
	Set.Add(5, &bAlreadyInSet);
	EXPECT_FALSE(bAlreadyInSet);
	// Removing the current element must not disturb the walk: 2 and 4 go, and 1, 3 and 5 are all
	// still visited.
	for (TSet<int32>::TIterator It = Set.CreateIterator(); It; ++It)
	{
		if (*It % 2 == 0)
		{
			It.RemoveCurrent();
		}
	}
	EXPECT_EQ(Set.Array(), TArray<int32>({1, 3, 5}));
}
