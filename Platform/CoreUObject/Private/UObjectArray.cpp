#include "CoreUObjectPrivate.h"
#include "UObject/StrongObjectPtr.h"
#include "UObject/UObjectHash.h"
#include "UObject/UObjectIterator.h"
#include "UObject/WeakObjectPtr.h"

DEFINE_LOG_CATEGORY(LogUObjectGlobals);
DEFINE_LOG_CATEGORY(LogClass);
DEFINE_LOG_CATEGORY(LogLinker);
DEFINE_LOG_CATEGORY(LogSavePackage);
DEFINE_LOG_CATEGORY(LogGarbage);

namespace UE::CoreUObject::Private
{
	namespace
	{
		uint64 NameHashKey(const UObject* Outer, FName Name)
		{
			const uint64 OuterBits = reinterpret_cast<UPTRINT>(Outer);
			return (OuterBits * 0x9E3779B97F4A7C15ull) ^ static_cast<uint32>(Name.GetComparisonIndex());
		}

		void AddToLookups(FObjectTable& Table, UObject* Object)
		{
			Table.NameHash.emplace(NameHashKey(Object->GetOuter(), Object->GetFName()), Object);
			Table.ObjectsByOuter[Object->GetOuter()].push_back(Object);
		}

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
			if (Children != Table.ObjectsByOuter.end())
			{
				std::erase(Children->second, Object);
				if (Children->second.empty())
				{
					Table.ObjectsByOuter.erase(Children);
				}
			}
		}

		bool PassesFilter(const UObject* Object, EObjectFlags ExclusionFlags)
		{
			return Object && !Object->HasAnyFlags(ExclusionFlags | RF_MirroredGarbage);
		}
	}

	FObjectTable& GetObjectTable()
	{
		static FObjectTable* Table = new FObjectTable();
		return *Table;
	}

	void FObjectInternals::Register(UObject* Object)
	{
		FObjectTable& Table = GetObjectTable();
		int32 Index;
		if (!Table.FreeIndices.IsEmpty())
		{
			Index = Table.FreeIndices.Pop();
		}
		else
		{
			Index = Table.Items.AddDefaulted();
		}
		Table.Items[Index].Object = Object;
		Table.Items[Index].SerialNumber = Table.NextSerialNumber++;
		Object->InternalIndex = Index;
		AddToLookups(Table, Object);
	}

	void FObjectInternals::Unregister(UObject* Object)
	{
		if (Object->InternalIndex == INDEX_NONE)
		{
			return;
		}
		FObjectTable& Table = GetObjectTable();
		RemoveFromLookups(Table, Object);
		Table.Items[Object->InternalIndex] = FObjectItem();
		Table.FreeIndices.Add(Object->InternalIndex);
		Table.StrongReferences.erase(Object);
		Object->InternalIndex = INDEX_NONE;
	}

	void FObjectInternals::RegisterIntrinsic(UObject* Object, UClass* Class, UObject* Outer, FName Name, EObjectFlags Flags)
	{
		Object->ClassPrivate = Class;
		Object->OuterPrivate = Outer;
		Object->NamePrivate = Name;
		Object->ObjectFlags = Flags;
		Register(Object);
	}

	void FObjectInternals::SetNameAndOuter(UObject* Object, FName NewName, UObject* NewOuter)
	{
		FObjectTable& Table = GetObjectTable();
		RemoveFromLookups(Table, Object);
		Object->NamePrivate = NewName;
		Object->OuterPrivate = NewOuter;
		AddToLookups(Table, Object);
	}

	const std::vector<UObject*>& GetObjectsWithOuterDirect(const UObject* Outer)
	{
		static const std::vector<UObject*> Empty;
		const FObjectTable& Table = GetObjectTable();
		auto Found = Table.ObjectsByOuter.find(Outer);
		return Found != Table.ObjectsByOuter.end() ? Found->second : Empty;
	}

	UObject* FindObjectByOuterAndName(const UObject* Outer, FName Name)
	{
		const FObjectTable& Table = GetObjectTable();
		auto [First, Last] = Table.NameHash.equal_range(NameHashKey(Outer, Name));
		for (auto It = First; It != Last; ++It)
		{
			if (It->second->GetOuter() == Outer && It->second->GetFName() == Name)
			{
				return It->second;
			}
		}
		return nullptr;
	}

	int32 GetObjectArrayNum()
	{
		return GetObjectTable().Items.Num();
	}

	UObject* GetObjectAtIndex(int32 Index)
	{
		const FObjectTable& Table = GetObjectTable();
		return Table.Items.IsValidIndex(Index) ? Table.Items[Index].Object : nullptr;
	}

	void AddStrongReference(UObject* Object)
	{
		++GetObjectTable().StrongReferences[Object];
	}

	void ReleaseStrongReference(UObject* Object)
	{
		FObjectTable& Table = GetObjectTable();
		auto Found = Table.StrongReferences.find(Object);
		if (Found != Table.StrongReferences.end() && --Found->second <= 0)
		{
			Table.StrongReferences.erase(Found);
		}
	}
}

using namespace UE::CoreUObject::Private;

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
	if (Item.SerialNumber != ObjectSerialNumber || !Item.Object)
	{
		return nullptr;
	}
	return (bEvenIfGarbage || !Item.Object->IsGarbage()) ? Item.Object : nullptr;
}

bool FWeakObjectPtr::IsStale(bool bIncludingGarbage) const
{
	return ObjectIndex != INDEX_NONE && Get(!bIncludingGarbage) == nullptr;
}

FObjectIterator::FObjectIterator(UClass* InClass, bool bOnlyGCedObjects, EObjectFlags AdditionalExclusionFlags)
	: Class(InClass), ExclusionFlags(AdditionalExclusionFlags)
{
	EnsureInitialized();
	Advance();
}

void FObjectIterator::Advance()
{
	const FObjectTable& Table = GetObjectTable();
	Current = nullptr;
	while (++Index < Table.Items.Num())
	{
		UObject* Object = Table.Items[Index].Object;
		if (PassesFilter(Object, ExclusionFlags) && Object->IsA(Class))
		{
			Current = Object;
			return;
		}
	}
}

void GetObjectsWithOuter(const UObject* Outer, TArray<UObject*>& Results, bool bIncludeNestedObjects, EObjectFlags ExclusionFlags)
{
	ForEachObjectWithOuter(Outer, [&Results](UObject* Object) { Results.Add(Object); }, bIncludeNestedObjects, ExclusionFlags);
}

void ForEachObjectWithOuter(const UObject* Outer, TFunctionRef<void(UObject*)> Operation, bool bIncludeNestedObjects, EObjectFlags ExclusionFlags)
{
	// Copy first: the operation may make or rename objects.
	const std::vector<UObject*> Children = GetObjectsWithOuterDirect(Outer);
	for (UObject* Child : Children)
	{
		if (!PassesFilter(Child, ExclusionFlags))
		{
			continue;
		}
		Operation(Child);
		if (bIncludeNestedObjects)
		{
			ForEachObjectWithOuter(Child, Operation, true, ExclusionFlags);
		}
	}
}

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

void GetObjectsOfClass(const UClass* ClassToLookFor, TArray<UObject*>& Results, bool bIncludeDerivedClasses, EObjectFlags ExcludeFlags)
{
	ForEachObjectOfClass(ClassToLookFor, [&Results](UObject* Object) { Results.Add(Object); }, bIncludeDerivedClasses, ExcludeFlags);
}

void ForEachObjectOfClass(const UClass* ClassToLookFor, TFunctionRef<void(UObject*)> Operation, bool bIncludeDerivedClasses, EObjectFlags ExcludeFlags)
{
	EnsureInitialized();
	const int32 Num = GetObjectTable().Items.Num();
	for (int32 Index = 0; Index < Num; ++Index)
	{
		UObject* Object = GetObjectTable().Items[Index].Object;
		if (PassesFilter(Object, ExcludeFlags) && (bIncludeDerivedClasses ? Object->IsA(ClassToLookFor) : Object->GetClass() == ClassToLookFor))
		{
			Operation(Object);
		}
	}
}

void GetDerivedClasses(const UClass* ClassToLookFor, TArray<UClass*>& Results, bool bRecursive)
{
	ForEachObjectOfClass(UClass::StaticClass(), [ClassToLookFor, bRecursive, &Results](UObject* Object) {
		UClass* Class = static_cast<UClass*>(Object);
		if (Class != ClassToLookFor && (bRecursive ? Class->IsChildOf(ClassToLookFor) : Class->GetSuperClass() == ClassToLookFor))
		{
			Results.Add(Class);
		}
	});
}
