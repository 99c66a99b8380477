/*
 * Keeps the process-wide table of registered objects: an array of slots with serial numbers, and
 * indexes by outer and name, by outer, and by exact class. Register fills a slot and Unregister
 * empties it. The indexes are keyed by the object's current name, outer and class, so a registered
 * object is renamed through SetNameAndOuter, which takes it out and puts it back. Weak pointers
 * resolve by slot and serial number. Searches and iterators walk the indexes, except that a search
 * for UObject and everything derived from it goes through the slots themselves.
 */
#include "CoreUObjectPrivate.h"
#include "UObject/StrongObjectPtr.h"
#include "UObject/UObjectHash.h"
#include "UObject/UObjectIterator.h"
#include "UObject/WeakObjectPtr.h"
#include "Serialization/Archive.h"
#include <algorithm>

DEFINE_LOG_CATEGORY(LogUObjectGlobals);
DEFINE_LOG_CATEGORY(LogClass);
DEFINE_LOG_CATEGORY(LogLinker);
DEFINE_LOG_CATEGORY(LogSavePackage);
DEFINE_LOG_CATEGORY(LogGarbage);
DEFINE_LOG_CATEGORY(LogProperty);

namespace UE::CoreUObject::Private
{
	namespace
	{
		/**
		 * The name's index and number each keep their own bits, and the whole is mixed: a name's hash adds the two, so
		 * numbered names of plain parts made one after another ("A" numbered 2 and the next entry "B" numbered 1)
		 * shared keys, and a look-up walked every object of its key.
		 */
		uint64 NameHashKey(const UObject* Outer, FName Name)
		{
			uint64 Key = (static_cast<uint64>(static_cast<uint32>(Name.GetComparisonIndex())) << 32 | static_cast<uint32>(Name.GetNumber()))
				^ (static_cast<uint64>(reinterpret_cast<UPTRINT>(Outer)) * 0x9E3779B97F4A7C15ull);
			// These steps can be undone one by one, so under one outer two different names cannot
			// get the same key. Different outers can still collide, which is why look-ups compare
			// the object too.
			Key = (Key ^ (Key >> 30)) * 0xBF58476D1CE4E5B9ull;
			Key = (Key ^ (Key >> 27)) * 0x94D049BB133111EBull;
			return Key ^ (Key >> 31);
		}

		// The object needs its slot, name and outer before this call. OuterSlot remembers its
		// place among the outer's children, so removal needs no search.
		void AddToLookups(FObjectTable& Table, UObject* Object)
		{
			Table.NameHash.emplace(NameHashKey(Object->GetOuter(), Object->GetFName()), Object);
			std::vector<UObject*>& Children = Table.ObjectsByOuter[Object->GetOuter()].Objects;
			Table.Items[Object->GetInternalIndex()].OuterSlot = static_cast<int32>(Children.size());
			Children.push_back(Object);
		}

		// Must run while the object still has the name and outer it was added under, because the
		// key is worked out again from them.
		void RemoveFromLookups(FObjectTable& Table, UObject* Object)
		{
			auto [First, Last] = Table.NameHash.equal_range(NameHashKey(Object->GetOuter(), Object->GetFName()));
			for (auto It = First; It != Last; ++It)
			{
				if (It->second == Object)
				{
					Table.NameHash.erase(It);
					break;
				}
			}
			auto Children = Table.ObjectsByOuter.find(Object->GetOuter());
			if (Children == Table.ObjectsByOuter.end())
			{
				return;
			}
			FOuterChildren& List = Children->second;
			int32& Slot = Table.Items[Object->GetInternalIndex()].OuterSlot;
			check(Slot != INDEX_NONE && List.Objects[Slot] == Object);
			// A hole keeps the other slots right without moving anything: [A, B, C] without B is
			// [A, null, C], and C stays at 2.
			List.Objects[Slot] = nullptr;
			++List.Holes;
			Slot = INDEX_NONE;
			// A list of nothing but holes goes away with its entry; List must not be used after
			// this.
			if (List.Holes == static_cast<int32>(List.Objects.size()))
			{
				Table.ObjectsByOuter.erase(Children);
			}
		}

		/** Closes the holes removals left, keeping the order, and tells each object its new slot. */
		void CloseHoles(FObjectTable& Table, FOuterChildren& List)
		{
			if (List.Holes == 0)
			{
				return;
			}
			std::erase(List.Objects, nullptr);
			List.Holes = 0;
			// [A, null, C] is now [A, C], so C's slot changes from 2 to 1; a stale slot would fail
			// the check in RemoveFromLookups.
			for (int32 Slot = 0; Slot < static_cast<int32>(List.Objects.size()); ++Slot)
			{
				Table.Items[List.Objects[Slot]->GetInternalIndex()].OuterSlot = Slot;
			}
		}

		// Accepts null, as free slots hold no object, and turns garbage away whatever flags the
		// caller excludes.
		bool PassesFilter(const UObject* Object, EObjectFlags ExclusionFlags)
		{
			return Object && !Object->HasAnyFlags(ExclusionFlags | RF_MirroredGarbage);
		}

		// Files the slot under the object's exact class only; derived classes are gathered at
		// query time. The list stays sorted, which the binary searches here and in the iterator
		// rely on.
		void AddToClassIndex(FObjectTable& Table, const UObject* Object, int32 Index)
		{
			auto [Found, bAdded] = Table.ObjectsByClass.try_emplace(Object->GetClass());
			std::vector<int32>& Indices = Found->second.Indices;
			// Fresh slots come last; a reused free slot goes into its place.
			Indices.insert(std::upper_bound(Indices.begin(), Indices.end(), Index), Index);
			if (bAdded)
			{
				// Iterators keep pointers to these lists and compare this counter to learn that
				// the set of classes has changed.
				++Table.ClassSetGeneration;
			}
		}

		void RemoveFromClassIndex(FObjectTable& Table, const UObject* Object, int32 Index)
		{
			auto Found = Table.ObjectsByClass.find(Object->GetClass());
			if (Found == Table.ObjectsByClass.end())
			{
				return;
			}
			std::vector<int32>& Indices = Found->second.Indices;
			auto Slot = std::lower_bound(Indices.begin(), Indices.end(), Index);
			if (Slot != Indices.end() && *Slot == Index)
			{
				Indices.erase(Slot);
			}
			// A class without objects leaves the map, so queries pass over it; the counter tells
			// iterators to drop their pointer to the erased list.
			if (Indices.empty())
			{
				Table.ObjectsByClass.erase(Found);
				++Table.ClassSetGeneration;
			}
		}

		/** The slot lists of Class (and, with bIncludeDerivedClasses, of every class derived from it) that have objects. */
		void CollectMatchingClasses(const FObjectTable& Table, const UClass* Class, bool bIncludeDerivedClasses, TArray<const FObjectsOfClass*>& OutClasses)
		{
			// The pointers lead into the table and hold only until a class entry is added or
			// erased. A null Class gives an empty result.
			OutClasses.Reset();
			if (!Class)
			{
				return;
			}
			if (!bIncludeDerivedClasses)
			{
				auto Found = Table.ObjectsByClass.find(Class);
				if (Found != Table.ObjectsByClass.end())
				{
					OutClasses.Add(&Found->second);
				}
				return;
			}
			// The cost grows with the number of classes that have objects, not with the number of
			// objects.
			for (const auto& [ObjectClass, Objects] : Table.ObjectsByClass)
			{
				if (ObjectClass && ObjectClass->IsChildOf(Class))
				{
					OutClasses.Add(&Objects);
				}
			}
		}
	}

	FObjectTable& GetObjectTable()
	{
		// Allocated and not deleted, so the table is still there when static objects let go of
		// their references at exit.
		static FObjectTable* Table = new FObjectTable();
		return *Table;
	}

	// Class, outer and name must be set first, since the indexes are filled from them.
	void FObjectInternals::Register(UObject* Object)
	{
		FObjectTable& Table = GetObjectTable();
		int32 Index;
		if (!Table.FreeIndices.IsEmpty())
		{
			// The slot freed last is reused first; the new serial number below tells its new
			// object from the old one.
			Index = Table.FreeIndices.Pop();
		}
		else
		{
			Index = Table.Items.AddDefaulted();
		}
		Table.Items[Index].Object = Object;
		Table.Items[Index].SerialNumber = Table.NextSerialNumber++;
		// Has to come before the index calls: AddToLookups finds the object's item through this
		// index.
		Object->InternalIndex = Index;
		AddToLookups(Table, Object);
		AddToClassIndex(Table, Object, Index);
	}

	void FObjectInternals::Unregister(UObject* Object)
	{
		// An object that is not registered is left alone, so a second call does nothing.
		if (Object->InternalIndex == INDEX_NONE)
		{
			return;
		}
		FObjectTable& Table = GetObjectTable();
		// Both removals come before the item is reset, because they need the object's slot and its
		// OuterSlot.
		RemoveFromLookups(Table, Object);
		RemoveFromClassIndex(Table, Object, Object->InternalIndex);
		Table.Items[Object->InternalIndex] = FObjectItem();
		Table.FreeIndices.Add(Object->InternalIndex);
		// The count goes even if references were still held.
		Table.StrongReferences.erase(Object);
		// Name counters are keyed by the outer's slot; left behind, they would pass to the next
		// object that gets it.
		Table.NameNumbersByOuter.erase(Object->InternalIndex);
		Object->InternalIndex = INDEX_NONE;
	}

	// Outer must be registered. The reference points into a map, so use it before another base
	// name is added.
	int32& FObjectInternals::NameNumberOf(const UObject* Outer, FName Base)
	{
		check(Outer->GetInternalIndex() != INDEX_NONE);
		return GetObjectTable().NameNumbersByOuter[Outer->GetInternalIndex()].FindOrAdd(Base);
	}

	void FObjectInternals::RegisterIntrinsic(UObject* Object, UClass* Class, UObject* Outer, FName Name, EObjectFlags Flags)
	{
		SetIdentity(Object, Class, Outer, Name, Flags);
		Register(Object);
	}

	// Only writes the fields. On a registered object this would leave the indexes keyed by the old
	// values.
	void FObjectInternals::SetIdentity(UObject* Object, UClass* Class, UObject* Outer, FName Name, EObjectFlags Flags)
	{
		Object->ClassPrivate = Class;
		Object->OuterPrivate = Outer;
		Object->NamePrivate = Name;
		Object->ObjectFlags = Flags;
	}

	// Slot and serial number stay, so weak pointers survive a rename. The object moves to the end
	// of its outer's children, even when the outer is the same.
	void FObjectInternals::SetNameAndOuter(UObject* Object, FName NewName, UObject* NewOuter)
	{
		FObjectTable& Table = GetObjectTable();
		RemoveFromLookups(Table, Object);
		Object->NamePrivate = NewName;
		Object->OuterPrivate = NewOuter;
		AddToLookups(Table, Object);
	}

	// Returns the live list without holes, in the order of adding. Copy it before running code
	// that may add, remove or rename objects.
	const std::vector<UObject*>& GetObjectsWithOuterDirect(const UObject* Outer)
	{
		static const std::vector<UObject*> Empty;
		FObjectTable& Table = GetObjectTable();
		auto Found = Table.ObjectsByOuter.find(Outer);
		if (Found == Table.ObjectsByOuter.end())
		{
			return Empty;
		}
		CloseHoles(Table, Found->second);
		return Found->second.Objects;
	}

	void GetObjectIndicesOfClass(const UClass* Class, bool bIncludeDerivedClasses, TArray<int32>& OutIndices)
	{
		TArray<const FObjectsOfClass*> Classes;
		CollectMatchingClasses(GetObjectTable(), Class, bIncludeDerivedClasses, Classes);
		OutIndices.Reset();
		for (const FObjectsOfClass* Objects : Classes)
		{
			OutIndices.Append(Objects->Indices.data(), static_cast<int32>(Objects->Indices.size()));
		}
		// Each list is sorted already, so only a join needs sorting: {2, 9} and {4} give 2, 9, 4,
		// then 2, 4, 9.
		if (Classes.Num() > 1)
		{
			OutIndices.Sort();
		}
	}

	// Walks the live lists with no copy and no filter, so garbage is visited too, and Visit must
	// not create or destroy objects.
	void ForEachObjectOfClassUnordered(const UClass* Class, TFunctionRef<void(UObject*)> Visit)
	{
		const FObjectTable& Table = GetObjectTable();
		TArray<const FObjectsOfClass*> Classes;
		CollectMatchingClasses(Table, Class, true, Classes);
		for (const FObjectsOfClass* Objects : Classes)
		{
			for (int32 Index : Objects->Indices)
			{
				Visit(Table.Items[Index].Object);
			}
		}
	}

	UObject* FindObjectByOuterAndName(const UObject* Outer, FName Name)
	{
		const FObjectTable& Table = GetObjectTable();
		auto [First, Last] = Table.NameHash.equal_range(NameHashKey(Outer, Name));
		for (auto It = First; It != Last; ++It)
		{
			// Objects that only share the key are passed over. Garbage is not filtered out here.
			if (It->second->GetOuter() == Outer && It->second->GetFName() == Name)
			{
				return It->second;
			}
		}
		return nullptr;
	}

	// Counts slots, free ones included; GetObjectAtIndex returns null for those.
	int32 GetObjectArrayNum()
	{
		return GetObjectTable().Items.Num();
	}

	UObject* GetObjectAtIndex(int32 Index)
	{
		const FObjectTable& Table = GetObjectTable();
		return Table.Items.IsValidIndex(Index) ? Table.Items[Index].Object : nullptr;
	}

}

using namespace UE::CoreUObject::Private;

// The first reference creates the entry at zero and raises it to one.
void UObjectBase::AddRef() const
{
	++GetObjectTable().StrongReferences[const_cast<UObject*>(static_cast<const UObject*>(this))];
}

void UObjectBase::ReleaseRef() const
{
	FObjectTable& Table = GetObjectTable();
	auto Found = Table.StrongReferences.find(const_cast<UObject*>(static_cast<const UObject*>(this)));
	// Going from 2 to 1 keeps the entry, from 1 to 0 erases it. An object with no entry is
	// ignored.
	if (Found != Table.StrongReferences.end() && --Found->second <= 0)
	{
		Table.StrongReferences.erase(Found);
	}
}

void UEStrongObjectPtr_Private::ReleaseUObject(const UObject* Object)
{
	Object->ReleaseRef();
}

// Null and unregistered objects both reset the pointer.
FWeakObjectPtr& FWeakObjectPtr::operator=(const UObject* Object)
{
	if (Object && Object->GetInternalIndex() != INDEX_NONE)
	{
		ObjectIndex = Object->GetInternalIndex();
		ObjectSerialNumber = GetObjectTable().Items[ObjectIndex].SerialNumber;
	}
	else
	{
		Reset();
	}
	return *this;
}

UObject* FWeakObjectPtr::Get(bool bEvenIfGarbage) const
{
	const FObjectTable& Table = GetObjectTable();
	if (ObjectIndex == INDEX_NONE || !Table.Items.IsValidIndex(ObjectIndex))
	{
		return nullptr;
	}
	const FObjectItem& Item = Table.Items[ObjectIndex];
	// If slot 5 held serial 10 and was reused with serial 42, a pointer that remembers 10 gets
	// null, not the new object.
	if (Item.SerialNumber != ObjectSerialNumber || !Item.Object)
	{
		return nullptr;
	}
	return (bEvenIfGarbage || !Item.Object->HasAnyFlags(RF_MirroredGarbage)) ? Item.Object : nullptr;
}

void FWeakObjectPtr::Serialize(FArchive& Ar)
{
	// Garbage still counts as the target when saving. The object reference is what is serialized,
	// since slot and serial number mean nothing in another run; loading works them out afresh.
	UObject* Object = Get(true);
	Ar << Object;
	if (Ar.IsLoading())
	{
		*this = Object;
	}
}

bool FWeakObjectPtr::IsStale(bool bIncludingGarbage) const
{
	// A pointer with no index is not stale. The flag is turned round: when garbage counts as
	// stale, Get must refuse it.
	return ObjectIndex != INDEX_NONE && Get(!bIncludingGarbage) == nullptr;
}

// Ends by moving to the first match, so the iterator is usable at once.
FObjectIterator::FObjectIterator(UClass* InClass, bool bOnlyGCedObjects, EObjectFlags AdditionalExclusionFlags, EInternalObjectFlags InInternalExclusionFlags)
	: Class(InClass), ExclusionFlags(AdditionalExclusionFlags), InternalExclusionFlags(InInternalExclusionFlags), bVisitEverySlot(InClass == UObject::StaticClass())
{
	EnsureInitialized();
	if (!bVisitEverySlot)
	{
		const FObjectTable& Table = GetObjectTable();
		CollectMatchingClasses(Table, Class, true, MatchingClasses);
		MatchingClassesGeneration = Table.ClassSetGeneration;
	}
	Advance();
}

int32 FObjectIterator::NextCandidateIndex()
{
	const FObjectTable& Table = GetObjectTable();
	if (bVisitEverySlot)
	{
		// The count is read at each step, so objects appended during the loop are reached too.
		return Index + 1 < Table.Items.Num() ? Index + 1 : INDEX_NONE;
	}
	// The loop body may have made objects of a new class or removed a class's last object.
	if (MatchingClassesGeneration != Table.ClassSetGeneration)
	{
		// The old pointers may lead to erased lists, so they are replaced before use.
		CollectMatchingClasses(Table, Class, true, MatchingClasses);
		MatchingClassesGeneration = Table.ClassSetGeneration;
	}
	int32 Next = INDEX_NONE;
	for (const FObjectsOfClass* Objects : MatchingClasses)
	{
		// Merges the sorted lists as it goes: with {1, 7} and {3, 5} and Index 3, the candidates
		// are 7 and 5, and 5 wins.
		auto Found = std::upper_bound(Objects->Indices.begin(), Objects->Indices.end(), Index);
		if (Found != Objects->Indices.end() && (Next == INDEX_NONE || *Found < Next))
		{
			Next = *Found;
		}
	}
	return Next;
}

void FObjectIterator::Advance()
{
	const FObjectTable& Table = GetObjectTable();
	Current = nullptr;
	for (int32 Next = NextCandidateIndex(); Next != INDEX_NONE; Next = NextCandidateIndex())
	{
		// Moves on before the filter, so a rejected slot is not offered again.
		Index = Next;
		UObject* Object = Table.Items[Index].Object;
		if (PassesFilter(Object, ExclusionFlags) && !Object->HasAnyInternalFlags(InternalExclusionFlags) && Object->IsA(Class))
		{
			Current = Object;
			return;
		}
	}
	Index = Table.Items.Num();
}

void GetObjectsWithOuter(const UObjectBase* Outer, TArray<UObject*>& Results, bool bIncludeNestedObjects, EObjectFlags ExclusionFlags,
	EInternalObjectFlags ExclusionInternalFlags)
{
	ForEachObjectWithOuter(Outer, [&Results](UObject* Object) { Results.Add(Object); }, bIncludeNestedObjects, ExclusionFlags, ExclusionInternalFlags);
}

// Visits a child before the objects inside it. A child that is filtered out hides its nested
// objects as well. The copy holds plain pointers, so the operation must not delete a sibling still
// to come.
void ForEachObjectWithOuter(const UObjectBase* Outer, TFunctionRef<void(UObject*)> Operation, bool bIncludeNestedObjects, EObjectFlags ExclusionFlags,
	EInternalObjectFlags ExclusionInternalFlags)
{
	// Copy first: the operation may make or rename objects.
	const std::vector<UObject*> Children = GetObjectsWithOuterDirect(static_cast<const UObject*>(Outer));
	for (UObject* Child : Children)
	{
		if (!PassesFilter(Child, ExclusionFlags) || Child->HasAnyInternalFlags(ExclusionInternalFlags))
		{
			continue;
		}
		Operation(Child);
		if (bIncludeNestedObjects)
		{
			ForEachObjectWithOuter(Child, Operation, true, ExclusionFlags, ExclusionInternalFlags);
		}
	}
}

// Looks at direct children only and returns the first that fits. A null class or the name None
// matches anything.
UObject* FindObjectWithOuter(const UObject* Outer, const UClass* ClassToLookFor, FName NameToLookFor)
{
	for (UObject* Child : GetObjectsWithOuterDirect(Outer))
	{
		if (PassesFilter(Child, RF_NoFlags) && (!ClassToLookFor || Child->IsA(ClassToLookFor)) && (NameToLookFor.IsNone() || Child->GetFName() == NameToLookFor))
		{
			return Child;
		}
	}
	return nullptr;
}

void GetObjectsOfClass(const UClass* ClassToLookFor, TArray<UObject*>& Results, bool bIncludeDerivedClasses, EObjectFlags ExcludeFlags,
	EInternalObjectFlags ExclusionInternalFlags)
{
	ForEachObjectOfClass(ClassToLookFor, [&Results, ExclusionInternalFlags](UObject* Object) {
		// ForEachObjectOfClass takes no internal flags, so they are tested here. Results is added
		// to, not emptied.
		if (!Object->HasAnyInternalFlags(ExclusionInternalFlags))
		{
			Results.Add(Object);
		}
	}, bIncludeDerivedClasses, ExcludeFlags);
}

void ForEachObjectOfClass(const UClass* ClassToLookFor, TFunctionRef<void(UObject*)> Operation, bool bIncludeDerivedClasses, EObjectFlags ExcludeFlags)
{
	EnsureInitialized();
	auto VisitIfWanted = [&](UObject* Object) {
		if (PassesFilter(Object, ExcludeFlags) && (bIncludeDerivedClasses ? Object->IsA(ClassToLookFor) : Object->GetClass() == ClassToLookFor))
		{
			Operation(Object);
		}
	};
	if (bIncludeDerivedClasses && ClassToLookFor == UObject::StaticClass())
	{
		// Fixed before the loop: objects appended by the operation are not visited, though one put
		// into a free slot ahead can be.
		const int32 Num = GetObjectTable().Items.Num();
		for (int32 Index = 0; Index < Num; ++Index)
		{
			VisitIfWanted(GetObjectTable().Items[Index].Object);
		}
		return;
	}
	// A copy of slot numbers, not pointers: if the operation destroys an object, its slot reads as
	// null, and a new object in that slot is tested again by VisitIfWanted.
	TArray<int32> Indices;
	GetObjectIndicesOfClass(ClassToLookFor, bIncludeDerivedClasses, Indices);
	for (int32 Index : Indices)
	{
		VisitIfWanted(GetObjectTable().Items[Index].Object);
	}
}

void GetDerivedClasses(const UClass* ClassToLookFor, TArray<UClass*>& Results, bool bRecursive)
{
	ForEachObjectOfClass(UClass::StaticClass(), [ClassToLookFor, bRecursive, &Results](UObject* Object) {
		UClass* Class = static_cast<UClass*>(Object);
		// The class itself is left out. Without bRecursive only its immediate subclasses count.
		if (Class != ClassToLookFor && (bRecursive ? Class->IsChildOf(ClassToLookFor) : Class->GetSuperClass() == ClassToLookFor))
		{
			Results.Add(Class);
		}
	});
}
