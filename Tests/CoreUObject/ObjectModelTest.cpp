/*
 * Exercises the in-memory rules of the object system: naming, paths, lookup, renaming, garbage
 * collection, iteration and the search for referencers. Tests build objects in /Temp packages of
 * their own, because the object table, the name counts and the class default objects are shared by
 * the process and would otherwise mix between tests. Objects that must outlive a collection are
 * held by a root, the standalone flag, a strong pointer or a reference from something so held, and
 * tests give up those roots and flags at their end. Where a lookup has a faster index behind it,
 * its result is compared with a plain walk over the objects.
 */
#include "FreshProcess.h"
#include "StringPrinters.h"
#include "TestObjectTypes.h"
#include "UObject/Package.h"
#include "UObject/ReferencerFinder.h"
#include "UObject/UObjectHash.h"
#include "UObject/UObjectIterator.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "UObject/StrongObjectPtr.h"
#include "Templates/Casts.h"
#include <gtest/gtest.h>

TEST(ObjectModel, NewObjectsGetUniqueNamesFromTheirClass)
{
	UPackage* Package = CreatePackage(TEXT("/Temp/NamingTest"));
	UTestObject* First = NewObject<UTestObject>(Package);
	UTestObject* Second = NewObject<UTestObject>(Package);
	EXPECT_TRUE(First->GetName().StartsWith(TEXT("TestObject_")));
	// A name's number takes part in the comparison, so two names built on the same base text still
	// differ.
	EXPECT_NE(First->GetFName(), Second->GetFName());
	EXPECT_EQ(First->GetOuter(), Package);
	EXPECT_EQ(First->GetClass(), UTestObject::StaticClass());
}

TEST(ObjectModel, UniqueNamesCountOnWithinTheirOuterAndStepOverNamesTakenThere)
{
	UPackage* Package = CreatePackage(TEXT("/Temp/UniqueNameTest"));
	UPackage* Other = CreatePackage(TEXT("/Temp/UniqueNameOther"));
	UClass* Class = UTestObject::StaticClass();
	// Taken in this outer (in another spelling): stepped over; taken only in another outer: free here. Named objects
	// leave the counts as they are.
	NewObject<UTestObject>(Package, TEXT("testobject_2"));
	NewObject<UTestObject>(Other, TEXT("TestObject_4"));
	struct FCase
	{
		const char* Why;
		UPackage* Outer;
		// Null is passed on as NAME_None, which makes the class supply the base of the name.
		const TCHAR* Base;
		const char* Expected;
	};
	// The rows are one sequence, not independent cases, since each call moves a count on. The
	// package gives _0 and _1, finds _2 taken and gives _3, then _4, which exists only in the
	// other package. Widget and the other package have counts of their own, so both start at 0.
	// Reordering the rows changes the expected names.
	const FCase Cases[] = {
		{"a new outer's count starts at _0, whatever the process made before", Package, nullptr, "TestObject_0"},
		{"the outer's count goes on", Package, nullptr, "TestObject_1"},
		{"a name taken in the outer is skipped", Package, nullptr, "TestObject_3"},
		{"a name taken only in another outer is not", Package, nullptr, "TestObject_4"},
		{"a base name counts on its own", Package, TEXT("Widget"), "Widget_0"},
		{"and goes on", Package, TEXT("Widget"), "Widget_1"},
		{"another outer counts from its own start", Other, nullptr, "TestObject_0"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// No object is made with the returned name. The next call must therefore move on because
		// of the count itself, not because it finds the previous name in use.
		const FName Made = MakeUniqueObjectName(Case.Outer, Class, Case.Base ? FName(Case.Base) : FName(NAME_None));
		// The comparison is made on std::string because it respects letter case, which FString's
		// own equality ignores.
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Made.ToString())), Case.Expected);
	}
}

TEST(ObjectModel, PathNamesUseAColonAfterTheTopLevelObject)
{
	UPackage* Package = CreatePackage(TEXT("/Temp/PathTest"));
	UTestObject* Asset = NewObject<UTestObject>(Package, TEXT("Asset"));
	UTestObject* Sub = NewObject<UTestObject>(Asset, TEXT("Sub"));
	UTestObject* Inner = NewObject<UTestObject>(Sub, TEXT("Inner"));
	EXPECT_EQ(Asset->GetPathName(), TEXT("/Temp/PathTest.Asset"));
	EXPECT_EQ(Sub->GetPathName(), TEXT("/Temp/PathTest.Asset:Sub"));
	EXPECT_EQ(Inner->GetPathName(), TEXT("/Temp/PathTest.Asset:Sub.Inner"));
	// Without an outer the path has to start at the package.
	EXPECT_EQ(FindObject<UTestObject>(nullptr, TEXT("/Temp/PathTest.Asset:Sub.Inner")), Inner);
	EXPECT_EQ(FindObject<UTestObject>(nullptr, TEXT("/temp/pathtest.asset:sub.inner")), Inner) << "names compare ignoring case";
	// With an outer given, the path is relative to it. Its first separator is then a dot, although
	// the full path has a colon in front of Sub.
	EXPECT_EQ(FindObject<UTestObject>(Asset, TEXT("Sub.Inner")), Inner);
	// The asset exists at this path but is a plain UTestObject, so asking for the derived class
	// must give null rather than a wrongly typed pointer.
	EXPECT_EQ(FindObject<UTestDerivedObject>(nullptr, TEXT("/Temp/PathTest.Asset")), nullptr) << "wrong class";
	EXPECT_EQ(Inner->GetOutermost(), Package);
	// This stops one level below the package, while GetOutermost goes on to the package itself.
	EXPECT_EQ(Inner->GetOutermostObject(), Asset);
	EXPECT_TRUE(Inner->IsIn(Asset));
}

TEST(ObjectModel, APathToANativeClassDefaultObjectFindsItEvenBeforeAnythingAskedForIt)
{
	// Once made, a default object stays for the process: the test needs one in which nothing asked for it yet.
	if (!RunsInFreshProcess())
	{
		return;
	}
	UClass* Class = UTestDerivedObject::StaticClass();
	// The false argument asks for the default object without creating it. With creation allowed,
	// this check would itself make the object whose absence it needs.
	ASSERT_EQ(Class->GetDefaultObject(false), nullptr) << "nothing in this test program asked for it yet";
	UObject* Found = FindObject<UObject>(nullptr, TEXT("/Script/OrlixTests.Default__TestDerivedObject"));
	ASSERT_NE(Found, nullptr) << "the engine makes a native class's default object at startup";
	// Again asked without creating, so a match shows that the find by path made the object and
	// registered it with its class.
	EXPECT_EQ(Found, Class->GetDefaultObject(false));
	EXPECT_EQ(Found->GetPathName(), TEXT("/Script/OrlixTests.Default__TestDerivedObject"));
	EXPECT_EQ(FindObject<UObject>(nullptr, TEXT("/Script/OrlixTests.Default__NoSuchClass")), nullptr);
	UPackage* Package = CreatePackage(TEXT("/Temp/DefaultsTest"));
	// The name equals what follows Default__ in the path looked up below, so the find has a near
	// match here that it must not take for a default object.
	NewObject<UTestObject>(Package, TEXT("TestObject"));
	EXPECT_EQ(FindObject<UObject>(nullptr, TEXT("/Temp/DefaultsTest.Default__TestObject")), nullptr) << "only a native package holds default objects";
}

TEST(ObjectModel, RenameMovesAnObjectAndRefusesATakenName)
{
	UPackage* Package = CreatePackage(TEXT("/Temp/RenameTest"));
	UTestObject* A = NewObject<UTestObject>(Package, TEXT("A"));
	UTestObject* B = NewObject<UTestObject>(Package, TEXT("B"));
	UTestObject* Child = NewObject<UTestObject>(A, TEXT("Child"));

	EXPECT_FALSE(A->Rename(TEXT("B"))) << "the name is taken in the outer";
	EXPECT_EQ(A->GetName(), TEXT("A"));
	// REN_Test only asks whether the rename would work, and must give the same refusal as the real
	// call.
	EXPECT_TRUE(A->Rename(TEXT("B"), nullptr, REN_Test) == false);
	EXPECT_TRUE(A->Rename(TEXT("Renamed")));
	// Child was not touched by the rename. Its path is built from its chain of outers, so it
	// changes with the outer's name.
	EXPECT_EQ(FindObject<UTestObject>(nullptr, TEXT("/Temp/RenameTest.Renamed:Child")), Child) << "subobjects follow their outer";
	EXPECT_EQ(FindObject<UTestObject>(nullptr, TEXT("/Temp/RenameTest.A")), nullptr);

	// A null name with a new outer is a pure move: Child keeps its name because B holds nothing
	// called that.
	EXPECT_TRUE(Child->Rename(nullptr, B));
	EXPECT_EQ(Child->GetPathName(), TEXT("/Temp/RenameTest.B:Child"));
	// The path alone would not show whether the list of objects per outer was updated, so that
	// list is read as well.
	TArray<UObject*> InB;
	GetObjectsWithOuter(B, InB);
	EXPECT_EQ(InB, TArray<UObject*>({Child}));
}

TEST(ObjectModel, ARenameWithoutANameKeepsTheNameWhereItIsFreeAndNamesTheObjectAfreshElsewhere)
{
	UPackage* Package = CreatePackage(TEXT("/Temp/UnnamedRenameTest"));
	UTestObject* From = NewObject<UTestObject>(Package, TEXT("From"));
	UTestObject* To = NewObject<UTestObject>(Package, TEXT("To"));
	NewObject<UTestObject>(To, TEXT("Taken"));
	struct FCase
	{
		const char* Why;
		const TCHAR* Name;
		// Null stands for the outer the object already has.
		UObject* NewOuter;
		ERenameFlags Flags;
		const char* ExpectedPath;
	};
	// Row one leaves its object in From, as nothing moved. Row three finds Taken in the new outer
	// and gets To's first generated name, TestObject_0. Row four gets TestObject_0 as well,
	// because From counts separately from To.
	const FCase Cases[] = {
		{"only testing changes nothing", TEXT("Tested"), To, REN_Test, "/Temp/UnnamedRenameTest.From:Tested"},
		{"a move keeps a name the new outer has free", TEXT("Kept"), To, REN_None, "/Temp/UnnamedRenameTest.To:Kept"},
		{"a move to an outer that has the name names the object there", TEXT("Taken"), To, REN_None, "/Temp/UnnamedRenameTest.To:TestObject_0"},
		{"no new outer asks for a new name in the same one", TEXT("Old"), nullptr, REN_None, "/Temp/UnnamedRenameTest.From:TestObject_0"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// The explicit name leaves From's count at its start, which the last row depends on.
		UTestObject* Moved = NewObject<UTestObject>(From, Case.Name);
		// Every row expects success. A rename to a given name fails when it is taken, but with no
		// name given a free one is generated instead.
		EXPECT_TRUE(Moved->Rename(nullptr, Case.NewOuter, Case.Flags));
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Moved->GetPathName())), Case.ExpectedPath);
	}
}

TEST(ObjectModel, GarbageCollectionDestroysWhatNoRootReaches)
{
	UPackage* Package = CreatePackage(TEXT("/Temp/CollectTest"));
	// The standalone flag is among the flags the collection keeps, so this object survives without
	// anything referring to it.
	UTestObject* Asset = NewObject<UTestObject>(Package, TEXT("Asset"), RF_Public | RF_Standalone);
	UTestObject* Held = NewObject<UTestObject>(Package, TEXT("Held"));
	UTestObject* Loose = NewObject<UTestObject>(Package, TEXT("Loose"));
	// Made outside the test's package so that the strong pointer below is what keeps it.
	UTestObject* Strong = NewObject<UTestObject>(GetTransientPackage());
	// This reference is the one thing that holds Held; it has no flags or root of its own.
	Asset->Children.Add(Held);
	TWeakObjectPtr<UTestObject> WeakLoose(Loose);
	TWeakObjectPtr<UTestObject> WeakHeld(Held);
	TWeakObjectPtr<UTestObject> WeakStrong(Strong);
	TStrongObjectPtr<UTestObject> StrongRef(Strong);
	// is_constructible also covers explicit conversions, so even an explicit operator bool on the
	// weak pointer would stop the build here.
	static_assert(!std::is_constructible_v<bool, TWeakObjectPtr<UTestObject>>, "a weak pointer is tested with IsValid() or Get()");

	// Loose dangles after this call. From here on it may be examined only through its weak pointer
	// or by path.
	CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);

	EXPECT_FALSE(WeakLoose.IsValid()) << "nothing referenced it";
	EXPECT_TRUE(WeakLoose.IsStale());
	// The typed null selects the comparison with an object pointer, which looks at identity. A
	// bare nullptr asks instead whether a live object is there, so the two comparisons below give
	// different answers.
	const UTestObject* const NoObject = nullptr;
	EXPECT_TRUE(WeakLoose == nullptr) << "it has no live object";
	EXPECT_FALSE(WeakLoose == NoObject) << "it still names the destroyed object, which a null pointer does not";
	EXPECT_TRUE(WeakHeld == Held);
	EXPECT_TRUE(WeakHeld.IsValid()) << "a standalone asset's references stay";
	EXPECT_TRUE(WeakStrong.IsValid()) << "a strong pointer is a root";
	EXPECT_EQ(FindObject<UTestObject>(nullptr, TEXT("/Temp/CollectTest.Loose")), nullptr);

	// Both holds must go before the second collection: the strong pointer for Strong, and the flag
	// for Asset, which takes Held with it.
	StrongRef.Reset();
	Asset->ClearFlags(RF_Standalone);
	CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);
	EXPECT_FALSE(WeakStrong.IsValid());
	EXPECT_FALSE(WeakHeld.IsValid());
}

TEST(ObjectModel, AnOutersObjectsKeepTheirOrderThroughCollectionsAndMoves)
{
	// Every other object of six is collected, one more moves out and back in: the rest keep the order they were made
	// in, the one moved back comes last, and each is still found by name.
	UPackage* Package = CreatePackage(TEXT("/Temp/OuterOrderTest"));
	UTestObject* Asset = NewObject<UTestObject>(Package, TEXT("Asset"), RF_Public | RF_Standalone);
	TArray<UTestObject*> Made;
	for (int32 Index = 0; Index < 6; ++Index)
	{
		Made.Add(NewObject<UTestObject>(Asset, *FString::Printf(TEXT("Child%d"), Index)));
		// Children 0, 2 and 4 become reachable through the asset. The local array Made is unknown
		// to the collector, so 1, 3 and 5 are destroyed and their entries in it dangle afterwards;
		// only the even entries may be used.
		if (Index % 2 == 0)
		{
			Asset->Children.Add(Made.Last());
		}
	}
	CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);
	TArray<UObject*> Children;
	// False limits the result to direct children, leaving out anything nested deeper.
	GetObjectsWithOuter(Asset, Children, false);
	EXPECT_EQ(Children, TArray<UObject*>({Made[0], Made[2], Made[4]}));

	// Made after the collection, which would take a package nothing holds.
	UPackage* Elsewhere = CreatePackage(TEXT("/Temp/OuterOrderElsewhere"));
	// Taking Made[0] out leaves {2, 4}, and moving it back appends it, giving {2, 4, 0}. Its name
	// is free in both outers, so it stays Child0 throughout.
	ASSERT_TRUE(Made[0]->Rename(nullptr, Elsewhere));
	ASSERT_TRUE(Made[0]->Rename(nullptr, Asset));
	Children.Reset();
	GetObjectsWithOuter(Asset, Children, false);
	EXPECT_EQ(Children, TArray<UObject*>({Made[2], Made[4], Made[0]}));
	EXPECT_EQ(FindObject<UTestObject>(Asset, TEXT("Child4")), Made[4]);
	// A null class accepts an object of any class.
	EXPECT_EQ(FindObjectWithOuter(Asset, nullptr, TEXT("Child0")), Made[0]);
	EXPECT_EQ(FindObject<UTestObject>(Asset, TEXT("Child1")), nullptr);
	// Gives up the flag so that a later collection can take the asset and its children.
	Asset->ClearFlags(RF_Standalone);
}

TEST(ObjectModel, IteratorsVisitLiveObjectsOfAClassButNotDefaults)
{
	UPackage* Package = CreatePackage(TEXT("/Temp/IteratorTest"));
	UTestDerivedObject* Derived = NewObject<UTestDerivedObject>(Package);
	UTestObject* Removed = NewObject<UTestObject>(Package);
	Removed->MarkAsGarbage();
	// Makes sure that the default object exists. Otherwise its absence from the walk below would
	// prove nothing.
	UTestDerivedObject::StaticClass()->GetDefaultObject();

	int32 DerivedSeen = 0;
	bool bSawRemoved = false;
	bool bSawDefault = false;
	for (TObjectIterator<UTestObject> It; It; ++It)
	{
		// Adds one for each visit to this very object, so a final 1 rules out both a miss and a
		// repeated visit.
		DerivedSeen += *It == Derived;
		bSawRemoved |= *It == Removed;
		bSawDefault |= It->HasAnyFlags(RF_ClassDefaultObject);
	}
	EXPECT_EQ(DerivedSeen, 1);
	EXPECT_FALSE(bSawRemoved);
	EXPECT_FALSE(bSawDefault);
	// No collection has run since the object was marked, so it is still in memory and its name can
	// be read, yet the lookup must hide it.
	EXPECT_EQ(FindObject<UTestObject>(Package, *Removed->GetName()), nullptr) << "removed objects are not found";
	EXPECT_TRUE(IsValid(Derived));
	EXPECT_FALSE(IsValid(Removed));
}

TEST(ObjectModel, LookupsLeaveOutObjectsWithTheFlagsTheyExclude)
{
	UPackage* Package = CreatePackage(TEXT("/Temp/ExclusionTest"));
	UTestDerivedObject* Plain = NewObject<UTestDerivedObject>(Package, TEXT("Plain"));
	UTestDerivedObject* Transient = NewObject<UTestDerivedObject>(Package, TEXT("Transient"), RF_Transient);
	UTestDerivedObject* Rooted = NewObject<UTestDerivedObject>(Package, TEXT("Rooted"));
	// Nested one level deeper, so it shows up only in lookups that include nested objects.
	UTestDerivedObject* InsideRooted = NewObject<UTestDerivedObject>(Rooted, TEXT("Inside"));
	Rooted->AddToRoot();
	struct FCase
	{
		const char* Why;
		EObjectFlags Flags;
		EInternalObjectFlags InternalFlags;
		// In the order in which GetObjectsWithOuter must return them.
		TArray<UObject*> Expected;
	};
	const FCase Cases[] = {
		{"nothing excluded", RF_NoFlags, EInternalObjectFlags::None, {Plain, Transient, Rooted, InsideRooted}},
		{"an object flag", RF_Transient, EInternalObjectFlags::None, {Plain, Rooted, InsideRooted}},
		{"the root set leaves out the rooted object and what it holds", RF_NoFlags, EInternalObjectFlags::RootSet, {Plain, Transient}},
		{"no object is native", RF_NoFlags, EInternalObjectFlags::Native, {Plain, Transient, Rooted, InsideRooted}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		TArray<UObject*> WithOuter;
		// True includes nested objects. An excluded object also hides its contents here: with
		// RootSet excluded, leaving out Rooted leaves out the object inside it, although that one
		// is not rooted itself.
		GetObjectsWithOuter(Package, WithOuter, true, Case.Flags, Case.InternalFlags);
		EXPECT_EQ(WithOuter, Case.Expected);

		TArray<UObject*> Iterated;
		for (TObjectIterator<UTestDerivedObject> It(RF_ClassDefaultObject | Case.Flags, true, Case.InternalFlags); It; ++It)
		{
			// The iterator covers the whole process, so objects made by other tests have to be
			// filtered out.
			if (It->IsIn(Package))
			{
				Iterated.Add(*It);
			}
		}
		// An iterator goes by table slot, and leaves out only the objects that have the flags.
		TArray<UObject*> ExpectedIterated = Case.Expected;
		// For this row GetObjectsWithOuter gives two objects and the iterator three, because the
		// iterator judges each object by its own flags and does not look at its outer.
		if (Case.InternalFlags == EInternalObjectFlags::RootSet)
		{
			ExpectedIterated.Add(InsideRooted);
		}
		// Equal counts together with the containment checks below compare the contents without
		// relying on slot order.
		EXPECT_EQ(Iterated.Num(), ExpectedIterated.Num());
		for (UObject* Object : ExpectedIterated)
		{
			EXPECT_TRUE(Iterated.Contains(Object)) << TCHAR_TO_UTF8(*Object->GetName());
		}

		// The nested object is not in this list, because the find below looks only directly inside
		// the package.
		for (UObject* Object : {static_cast<UObject*>(Plain), static_cast<UObject*>(Transient), static_cast<UObject*>(Rooted)})
		{
			// False allows subclasses, so the derived objects match a search for their base class.
			const UObject* Found = StaticFindObjectFast(UTestObject::StaticClass(), Package, Object->GetFName(), false, Case.Flags, Case.InternalFlags);
			EXPECT_EQ(Found, Case.Expected.Contains(Object) ? Object : nullptr) << TCHAR_TO_UTF8(*Object->GetName());
		}
	}
	// The root would otherwise keep the object, and the one inside it, for the rest of the
	// process.
	Rooted->RemoveFromRoot();
}

TEST(ObjectModel, AnObjectInsideAReferenceeRefersToItUnlessInnerReferencesAreSkipped)
{
	UPackage* Package = CreatePackage(TEXT("/Temp/ReferencerTest"));
	UTestObject* Referencee = NewObject<UTestObject>(Package, TEXT("Referencee"));
	UTestObject* Inner = NewObject<UTestObject>(Referencee, TEXT("Inner"));
	UTestObject* Holder = NewObject<UTestObject>(Package, TEXT("Holder"));
	// A reference by property from outside the referencee, in contrast to Inner, which refers to
	// it only as its outer.
	Holder->Target = Referencee;

	const TArray<UObject*> All = FReferencerFinder::GetAllReferencers({Referencee}, nullptr);
	EXPECT_TRUE(All.Contains(Inner)) << "its outer is a reference";
	EXPECT_TRUE(All.Contains(Holder));
	const TArray<UObject*> Outside = FReferencerFinder::GetAllReferencers({Referencee}, nullptr, EReferencerFinderFlags::SkipInnerReferences);
	EXPECT_FALSE(Outside.Contains(Inner));
	EXPECT_TRUE(Outside.Contains(Holder));
}

TEST(ObjectModel, AnObjectTakingARemovedObjectsNameMovesItAside)
{
	UPackage* Package = CreatePackage(TEXT("/Temp/NameReuseTest"));
	UTestObject* Old = NewObject<UTestObject>(Package, TEXT("Widget"));
	// Marked but not collected, the old object still occupies its name when the next one asks for
	// it.
	Old->MarkAsGarbage();
	UTestObject* New = NewObject<UTestObject>(Package, TEXT("Widget"));
	EXPECT_EQ(New->GetName(), TEXT("Widget"));
	// The old object was renamed and not overwritten in place, so both pointers remain distinct
	// and readable.
	EXPECT_NE(Old->GetName(), TEXT("Widget"));
	EXPECT_EQ(FindObject<UTestObject>(nullptr, TEXT("/Temp/NameReuseTest.Widget")), New);
}

namespace
{
	/** The objects a walk over every slot of the object table finds for a class filter, in slot order. */
	TArray<UObject*> FindBySlotWalk(const UClass* Class, bool bIncludeDerivedClasses, EObjectFlags ExcludeFlags)
	{
		TArray<UObject*> Found;
		// Filtering by UObject lets every class through, so nothing is narrowed before the test in
		// the loop. That keeps this walk an independent yardstick for lookups by class.
		for (FObjectIterator It(UObject::StaticClass(), false, ExcludeFlags); It; ++It)
		{
			if (bIncludeDerivedClasses ? It->IsA(Class) : It->GetClass() == Class)
			{
				Found.Add(*It);
			}
		}
		return Found;
	}

	// Leaves the class filter to the iterator, which includes subclasses. The result is therefore
	// comparable only with a walk that includes them too.
	TArray<UObject*> FindByClassIterator(UClass* Class, EObjectFlags ExcludeFlags)
	{
		TArray<UObject*> Found;
		for (FObjectIterator It(Class, false, ExcludeFlags); It; ++It)
		{
			Found.Add(*It);
		}
		return Found;
	}
}

TEST(ObjectModel, ClassFilteredLookupsFindWhatAWalkOverEveryObjectFindsAfterRenameRemovalAndCollection)
{
	UPackage* Package = CreatePackage(TEXT("/Temp/ClassLookupTest"));
	// The collection below would otherwise take the package and the objects kept in it.
	Package->AddToRoot();
	TArray<UObject*> Kept;
	for (int32 Index = 0; Index < 6; ++Index)
	{
		// Even indexes give the base class and odd ones the derived class, so the classes
		// alternate among the kept objects.
		UObject* Object = Index % 2 ? static_cast<UObject*>(NewObject<UTestDerivedObject>(Package)) : NewObject<UTestObject>(Package);
		Object->AddToRoot();
		Kept.Add(Object);
		// Nothing holds this one. One is made after each kept object, so the collection leaves
		// free slots between the survivors.
		NewObject<UTestDerivedObject>(Package);
	}
	ASSERT_TRUE(Kept[1]->Rename(nullptr, Kept[0])) << "a new outer keeps the class";
	UTestDerivedObject* Removed = NewObject<UTestDerivedObject>(Package);
	Removed->MarkAsGarbage();
	const TWeakObjectPtr<UTestDerivedObject> WeakRemoved(Removed);
	CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);
	// The slots the collection freed are taken again, below objects made earlier.
	UTestDerivedObject* Later = NewObject<UTestDerivedObject>(Package);
	UTestObject* LaterBase = NewObject<UTestObject>(Package);
	// The row that excludes no flags is meant to meet this default object, so it has to exist by
	// then.
	UTestDerivedObject::StaticClass()->GetDefaultObject();

	struct FCase
	{
		UClass* Class;
		bool bIncludeDerivedClasses;
		EObjectFlags ExcludeFlags;
		const char* Why;
	};
	const FCase Cases[] = {
		{UTestObject::StaticClass(), true, RF_ClassDefaultObject, "a class with its subclass, defaults left out"},
		{UTestObject::StaticClass(), false, RF_ClassDefaultObject, "the exact class only"},
		{UTestDerivedObject::StaticClass(), true, RF_NoFlags, "a subclass, its default object included"},
		{UClass::StaticClass(), true, RF_NoFlags, "class objects"},
		{UPackage::StaticClass(), false, RF_NoFlags, "packages"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		const TArray<UObject*> Expected = FindBySlotWalk(Case.Class, Case.bIncludeDerivedClasses, Case.ExcludeFlags);
		TArray<UObject*> Found;
		GetObjectsOfClass(Case.Class, Found, Case.bIncludeDerivedClasses, Case.ExcludeFlags);
		// Arrays compare element by element, so slot order is checked too. Objects made in reused
		// slots must come before older ones with higher slots.
		EXPECT_EQ(Found, Expected);
		if (Case.bIncludeDerivedClasses)
		{
			EXPECT_EQ(FindByClassIterator(Case.Class, Case.ExcludeFlags), Expected);
		}
	}
	// Guards against the lookups and the walk agreeing on a list that lacks the objects in
	// question.
	const TArray<UObject*> OfBase = FindBySlotWalk(UTestObject::StaticClass(), true, RF_ClassDefaultObject);
	EXPECT_TRUE(OfBase.Contains(Later) && OfBase.Contains(LaterBase) && OfBase.Contains(Kept[1]));
	// The true argument also accepts an object that is merely marked as garbage, so false here
	// means that it was really destroyed.
	EXPECT_FALSE(WeakRemoved.IsValid(true)) << "removed and collected";

	TArray<UClass*> Derived;
	GetDerivedClasses(UTestObject::StaticClass(), Derived);
	TArray<UClass*> ExpectedDerived;
	for (UObject* Object : FindBySlotWalk(UClass::StaticClass(), true, RF_NoFlags))
	{
		// The cast holds because the walk returned only objects that are of class UClass.
		UClass* Class = static_cast<UClass*>(Object);
		// IsChildOf is true for the class itself, which GetDerivedClasses does not list, hence the
		// first condition.
		if (Class != UTestObject::StaticClass() && Class->IsChildOf(UTestObject::StaticClass()))
		{
			ExpectedDerived.Add(Class);
		}
	}
	EXPECT_EQ(Derived, ExpectedDerived);

	for (UObject* Object : Kept)
	{
		Object->RemoveFromRoot();
	}
	Package->RemoveFromRoot();
}

TEST(ObjectModel, AnObjectMadeDuringClassIterationIsVisitedWhenItsSlotIsStillAhead)
{
	UPackage* Package = CreatePackage(TEXT("/Temp/IterationGrowthTest"));
	// Guarantees that the walk has at least one object to start from, whatever other tests left
	// behind.
	NewObject<UTestObject>(Package);
	UObject* First = nullptr;
	UObject* Made = nullptr;
	bool bVisitedMade = false;
	for (FObjectIterator It(UTestObject::StaticClass()); It; ++It)
	{
		// Creates the object once, on the first visit, while the iterator is in the middle of its
		// walk.
		if (!First)
		{
			First = *It;
			Made = NewObject<UTestDerivedObject>(Package);
		}
		bVisitedMade |= *It == Made;
	}
	ASSERT_NE(Made, nullptr);
	// The new object may take a freed slot behind the iterator or one ahead of it. With the first
	// visit at slot 50, an object put in slot 80 is met later and one put in slot 12 is not. Both
	// outcomes are correct, so the expectation follows from the indexes.
	EXPECT_EQ(bVisitedMade, Made->GetInternalIndex() > First->GetInternalIndex());
}
