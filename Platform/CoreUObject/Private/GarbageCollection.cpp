/*
 * Collects garbage by mark and sweep over the object table. CollectGarbage marks the roots
 * (flagged objects, strong references, registered FGCObject instances and the undo buffer), then
 * follows ForEachDirectReference from each marked object until no work is left, and destroys what
 * was not marked. Each kind of reference goes through the same visitor callback, so a reference
 * that ForEachDirectReference does not report cannot keep its target alive.
 */
#include "CoreUObjectPrivate.h"
#include "Misc/ITransaction.h"
#include "UObject/EnumProperty.h"
#include "UObject/GCObject.h"
#include "UObject/UnrealType.h"

using namespace UE::CoreUObject::Private;

void FGCObject::RegisterGCObject()
{
	GetObjectTable().GCObjects.push_back(this);
}

void FGCObject::UnregisterGCObject()
{
	// Removes each entry equal to this pointer, so registering twice is undone by a single call,
	// and unregistering something that is not listed does nothing.
	std::erase(GetObjectTable().GCObjects, this);
}

namespace
{
	class FReachabilityCollector final : public FReferenceCollector
	{
	public:
		explicit FReachabilityCollector(TFunctionRef<void(UObject*)> InReach) : Reach(InReach) {}
		void HandleObjectReference(UObject*& Object) override { Reach(Object); }

	private:
		// A non-owning view of the callable: the collector must not outlive the lambda or visitor
		// it was made from.
		TFunctionRef<void(UObject*)> Reach;
	};

	/**
	 * The types a property names, as the engine's fields report them: an object property's class (and a class
	 * property's meta class), a structure's, an enumeration's, a delegate's signature, and those of a container's
	 * elements, keys and values.
	 */
	void ForEachPropertyTypeReference(const FProperty* Property, const TFunctionRef<void(UObject*)>& Visit)
	{
		// Callers pass the result of CastField directly, so a field that is no property arrives
		// here as null.
		if (!Property)
		{
			return;
		}
		if (const FObjectPropertyBase* ObjectProperty = CastField<FObjectPropertyBase>(Property))
		{
			Visit(ObjectProperty->PropertyClass);
		}
		if (const FClassProperty* ClassProperty = CastField<FClassProperty>(Property))
		{
			Visit(ClassProperty->MetaClass);
		}
		if (const FInterfaceProperty* InterfaceProperty = CastField<FInterfaceProperty>(Property))
		{
			Visit(InterfaceProperty->InterfaceClass);
		}
		if (const FStructProperty* StructProperty = CastField<FStructProperty>(Property))
		{
			Visit(StructProperty->Struct);
		}
		if (const FByteProperty* ByteProperty = CastField<FByteProperty>(Property))
		{
			Visit(ByteProperty->Enum);
		}
		if (const FEnumProperty* EnumProperty = CastField<FEnumProperty>(Property))
		{
			Visit(EnumProperty->GetEnum());
		}
		if (const FDelegateProperty* DelegateProperty = CastField<FDelegateProperty>(Property))
		{
			Visit(DelegateProperty->SignatureFunction);
		}
		if (const FMulticastDelegateProperty* MulticastProperty = CastField<FMulticastDelegateProperty>(Property))
		{
			Visit(MulticastProperty->SignatureFunction);
		}
		if (const FArrayProperty* ArrayProperty = CastField<FArrayProperty>(Property))
		{
			ForEachPropertyTypeReference(ArrayProperty->Inner, Visit);
		}
		if (const FSetProperty* SetProperty = CastField<FSetProperty>(Property))
		{
			ForEachPropertyTypeReference(SetProperty->ElementProp, Visit);
		}
		if (const FMapProperty* MapProperty = CastField<FMapProperty>(Property))
		{
			ForEachPropertyTypeReference(MapProperty->KeyProp, Visit);
			ForEachPropertyTypeReference(MapProperty->ValueProp, Visit);
		}
	}
}

void UE::CoreUObject::Private::ForEachTypeReference(UObject* Object, const TFunctionRef<void(UObject*)>& Visit)
{
	// The cast is unchecked: callers must pass a UStruct, as ForEachDirectReference does by
	// testing IsA first.
	UStruct* Struct = static_cast<UStruct*>(Object);
	Visit(Struct->GetSuperStruct());
	for (UField* Child = Struct->Children; Child; Child = Child->Next)
	{
		Visit(Child);
	}
	for (FField* Field = Struct->ChildProperties; Field; Field = Field->Next)
	{
		ForEachPropertyTypeReference(CastField<FProperty>(Field), Visit);
	}
	if (Object->IsA(UClass::StaticClass()))
	{
		UClass* Class = static_cast<UClass*>(Object);
		Visit(FObjectInternals::ClassDefaultObjectOf(Class));
		Visit(Class->ClassGeneratedBy);
		for (const FImplementedInterface& Interface : Class->Interfaces)
		{
			Visit(Interface.Class);
		}
	}
}

void UE::CoreUObject::Private::ForEachDirectReference(UObject* Object, const TFunctionRef<void(UObject*)>& Visit)
{
	Visit(Object->GetOuter());
	Visit(Object->GetClass());
	for (TFieldIterator<FProperty> It(Object->GetClass()); It; ++It)
	{
		if (It->ContainsObjectReference())
		{
			for (int32 Index = 0; Index < It->ArrayDim; ++Index)
			{
				// A static array has ArrayDim elements, and each one is visited at its own
				// address.
				It->VisitObjectReferences(It->ContainerPtrToValuePtr<void>(Object, Index), Visit);
			}
		}
	}
	FReachabilityCollector Collector(Visit);
	Object->AddReferencedObjects(Collector);
	if (Object->IsA(UStruct::StaticClass()))
	{
		ForEachTypeReference(Object, Visit);
	}
}

void CollectGarbage(EObjectFlags KeepFlags, bool bPerformFullPurge)
{
	EnsureInitialized();
	FObjectTable& Table = GetObjectTable();
	TArray<bool> Reached;
	// One slot for each table index as it stands now. No object may be registered before the sweep
	// below ends, because its index would lie past the end of this array.
	Reached.SetNumZeroed(Table.Items.Num());
	TArray<UObject*> Work;
	auto Reach = [&](UObject* Object) {
		// Skips null, objects without a table index and those already marked. Marking happens when
		// an object is queued, so each is queued at most once and reference cycles come to an end.
		if (Object && Object->GetInternalIndex() != INDEX_NONE && !Reached[Object->GetInternalIndex()])
		{
			Reached[Object->GetInternalIndex()] = true;
			Work.Add(Object);
		}
	};

	for (const FObjectItem& Item : Table.Items)
	{
		// An object flagged RF_MirroredGarbage is no root whatever its other flags, but it still
		// survives if something reachable refers to it.
		if (Item.Object && !Item.Object->HasAnyFlags(RF_MirroredGarbage) && Item.Object->HasAnyFlags(KeepFlags | RF_MarkAsRootSet))
		{
			Reach(Item.Object);
		}
	}
	for (const auto& [Object, Count] : Table.StrongReferences)
	{
		Reach(Object);
	}
	FReachabilityCollector RootCollector(Reach);
	for (FGCObject* Referencer : Table.GCObjects)
	{
		Referencer->AddReferencedObjects(RootCollector);
	}
	if (GUndo)
	{
		GUndo->AddReferencedObjects(RootCollector);
	}
	// An explicit work list replaces recursion, so a long chain of references does not deepen the
	// call stack.
	while (!Work.IsEmpty())
	{
		ForEachDirectReference(Work.Pop(), Reach);
	}

	// Instances go before the types that describe them: destroying an instance reads its class.
	TArray<UObject*> Unreachable;
	for (int32 Index = 0; Index < Table.Items.Num(); ++Index)
	{
		UObject* Object = Table.Items[Index].Object;
		if (Object && !Reached[Index])
		{
			Unreachable.Add(Object);
		}
	}
	Unreachable.StableSort([](const UObject& A, const UObject& B) { return !A.IsA(UStruct::StaticClass()) && B.IsA(UStruct::StaticClass()); });
	for (UObject* Object : Unreachable)
	{
		// The whole set is unregistered before the first object is destroyed, so the two passes
		// must not be merged.
		FObjectInternals::Unregister(Object);
	}
	for (UObject* Object : Unreachable)
	{
		FObjectInternals::DestroyObject(Object);
	}
	UE_LOG(LogGarbage, Verbose, TEXT("Collected %d unreachable objects"), Unreachable.Num());
}
