/*
 * Creates, initialises, renames and destroys reflected objects, and registers the native classes
 * they are made from. Registration functions queue up during static initialisation and run when
 * something first calls EnsureInitialized. StaticConstructObject_Internal then allocates zeroed
 * memory, runs the class constructor, and fills in values from a default object or template. The
 * UObject constructor takes no arguments, so its class, name, outer and flags reach it through a
 * per-thread stack of FObjectInitializer objects. Much of the rest walks the chain of outers to
 * answer questions about paths, packages, archetypes and worlds.
 */
#include "CoreUObjectPrivate.h"
#include "Misc/ITransaction.h"
#include "Misc/ITransactionObjectAnnotation.h"
#include "Serialization/Archive.h"
#include "UObject/ObjectSaveContext.h"
#include "UObject/Package.h"
#include "UObject/UObjectHash.h"
#include "UObject/UnrealType.h"
#include "UObject/Interface.h"

FCoreUObjectDelegates::FOnAssetLoaded FCoreUObjectDelegates::OnAssetLoaded;
FCoreUObjectDelegates::FOnObjectRenamed FCoreUObjectDelegates::OnObjectRenamed;

using namespace UE::CoreUObject::Private;

namespace
{
	// Top of this thread's stack of initializers, linked through Previous; null while nothing is
	// being constructed on the thread.
	thread_local FObjectInitializer* GCurrentInitializer = nullptr;

	TArray<UObject* (*)()>& PendingRegistrations()
	{
		// Made on first use, so registrations from static initialisers can add to it whatever
		// order the source files are initialised in. It is not freed, so static destruction cannot
		// take it away from late users.
		static TArray<UObject* (*)()>* Pending = new TArray<UObject* (*)()>();
		return *Pending;
	}

	// Set just before the catalogue load starts, so code that runs during the load already sees
	// UObjectInitialized return true.
	bool GCatalogueLoaded = false;
	bool GProcessingRegistrations = false;
}

// --- Registration of native types -------------------------------------------------------------------------

UE::CoreUObject::Private::FDeferredRegistration::FDeferredRegistration(UObject* (*RegisterFn)())
{
	// Only queues the function. Running it here would touch other statics that may not be
	// initialised yet.
	PendingRegistrations().Add(RegisterFn);
}

void ProcessNewlyLoadedUObjects()
{
	// A registration function can come back here. The nested call may simply return, because the
	// outer loop picks up whatever was queued meanwhile.
	if (GProcessingRegistrations)
	{
		return;
	}
	GProcessingRegistrations = true;
	// Registration functions may queue more (a library loaded meanwhile), so drain until empty.
	while (!PendingRegistrations().IsEmpty())
	{
		// The batch is taken out before it runs: a registration function that adds to the array
		// being iterated could reallocate it under the loop.
		TArray<UObject* (*)()> Batch = MoveTemp(PendingRegistrations());
		PendingRegistrations().Reset();
		for (UObject* (*RegisterFn)() : Batch)
		{
			RegisterFn();
		}
	}
	// The full catalogue is loaded once, after the first drain; later calls take just the sections
	// still pending, for example those of a library loaded since.
	if (!GCatalogueLoaded)
	{
		GCatalogueLoaded = true;
		LoadNativeTypeCatalogue();
	}
	else
	{
		LoadPendingNativeTypeCatalogueSections();
	}
	GProcessingRegistrations = false;
}

bool UObjectInitialized()
{
	return GCatalogueLoaded;
}

// A count and not a flag, because building one class can build its super class or the package
// class inside it. EnsureInitialized does nothing until the outermost one is finished.
int32 UE::CoreUObject::Private::GClassConstructionDepth = 0;

void UE::CoreUObject::Private::EnsureInitialized()
{
	// Cheap enough to call at the start of each lookup or construction: once the catalogue is
	// loaded and the queue is empty, nothing runs. A function queued later is run by the next
	// caller.
	if (!GProcessingRegistrations && GClassConstructionDepth == 0 && (!GCatalogueLoaded || !PendingRegistrations().IsEmpty()))
	{
		ProcessNewlyLoadedUObjects();
	}
}

void UE::CoreUObject::Private::GetPrivateStaticClassBody(const TCHAR* PackageName, const TCHAR* Name, UClass*& ReturnClass,
	UClass::ClassConstructorType Constructor, uint32 Size, uint32 Alignment, EClassFlags Flags, UClass* (*SuperClassFn)(), void (*InitCode)(UClass*))
{
	// Publish the object first: making the package and the class's own class reaches this class again.
	++GClassConstructionDepth;
	// ReturnClass refers to the caller's static pointer, so a nested request for this class gets
	// the unfinished object back and does not start building it a second time.
	ReturnClass = ::new UClass(EC_StaticConstructor, FName(Name), Size, Alignment, Flags | CLASS_Native | CLASS_Intrinsic, Constructor);
	UClass* SuperClass = SuperClassFn ? SuperClassFn() : nullptr;
	ReturnClass->SetSuperStruct(SuperClass);
	UPackage* Package = CreatePackage(PackageName);
	// Modify and MarkPackageDirty leave packages with this flag alone, and path lookup makes
	// default objects on demand only under such packages.
	Package->SetPackageFlags(PKG_CompiledIn);
	FObjectInternals::RegisterIntrinsic(ReturnClass, UClass::StaticClass(), Package, FName(Name),
		RF_Public | RF_Standalone | RF_Transient | RF_MarkAsNative | RF_MarkAsRootSet);
	if (InitCode)
	{
		InitCode(ReturnClass);
	}
	// Linking comes last, when the super class is set, the class is registered and InitCode has
	// made its additions.
	ReturnClass->Link(false);
	--GClassConstructionDepth;
}

UClass* UObject::GetPrivateStaticClass()
{
	static UClass* Class = nullptr;
	if (!Class)
	{
		// The null arguments mean no super class and no extra setup: this class is the root of the
		// hierarchy.
		GetPrivateStaticClassBody(StaticPackage(), TEXT("Object"), Class, &InternalConstructor<UObject>, sizeof(UObject), alignof(UObject), StaticClassFlags,
			nullptr, nullptr);
	}
	return Class;
}
// Makes sure the class gets registered even when no code asks for it by type.
static FDeferredRegistration GRegisterUObject([]() -> UObject* { return UObject::StaticClass(); });

// --- Construction -----------------------------------------------------------------------------------------

FObjectInitializer::FObjectInitializer(void* InMemory, UClass* InClass, FName InName, UObject* InOuter, EObjectFlags InFlags)
	: Memory(InMemory), Class(InClass), Name(InName), Outer(InOuter), Flags(InFlags), Previous(GCurrentInitializer)
{
	GCurrentInitializer = this;
}

FObjectInitializer::~FObjectInitializer()
{
	// Initializers must end in the reverse order of their creation. Constructing a subobject
	// inside a constructor pushes a second one, and this puts the outer object's back.
	GCurrentInitializer = Previous;
}

FObjectInitializer& FObjectInitializer::Get()
{
	// Fails when a UObject constructor or CreateDefaultSubobject runs outside the life of an
	// initializer.
	check(GCurrentInitializer);
	return *GCurrentInitializer;
}

UObject* FObjectInitializer::CreateDefaultSubobject(UObject* SubobjectOuter, FName SubobjectName, UClass* ReturnType, bool bTransient) const
{
	// Just these four flags pass from the outer to the subobject. For an outer with
	// RF_ClassDefaultObject and RF_Public the result is RF_DefaultSubObject, RF_Public and
	// RF_ArchetypeObject: the subobject is a template, but not itself a class default object.
	EObjectFlags SubobjectFlags = RF_DefaultSubObject | (SubobjectOuter->GetFlags() & (RF_Public | RF_ArchetypeObject | RF_Transactional | RF_Transient));
	if (SubobjectOuter->HasAnyFlags(RF_ClassDefaultObject))
	{
		SubobjectFlags |= RF_ArchetypeObject;
	}
	if (bTransient)
	{
		SubobjectFlags |= RF_Transient;
	}
	return NewObject<UObject>(SubobjectOuter, ReturnType, SubobjectName, SubobjectFlags);
}

namespace
{
	/** Copies the values an archetype holds into a new object: every property the archetype's class also has. */
	void InitPropertiesFromArchetype(UObject* Object, const UObject* Archetype, bool bIncludeNative)
	{
		const UClass* ArchetypeClass = Archetype->GetClass();
		// Walks the archetype's class, not the object's. When a default object is filled from its
		// super class's, the properties added by the subclass do not exist in the archetype and
		// must not be read from it.
		for (TFieldIterator<FProperty> It(ArchetypeClass); It; ++It)
		{
			FProperty* Property = *It;
			// Native properties are left out when the constructor has already set them. Instanced
			// references are left out in either case, since a copied pointer would make the new
			// object share the archetype's own subobject.
			if ((!bIncludeNative && !Property->IsInScriptBlock()) || Property->HasAnyPropertyFlags(CPF_InstancedReference))
			{
				continue;
			}
			Property->CopyCompleteValue_InContainer(Object, Archetype);
		}
	}

	// The native constructor knows nothing of these properties and their memory is merely zeroed,
	// so each value has to be initialised before anything is copied into it. ReleaseScriptBlock or
	// DestroyObject destroys them again.
	void InitScriptBlock(UObject* Object)
	{
		for (TFieldIterator<FProperty> It(Object->GetClass()); It; ++It)
		{
			if (It->IsInScriptBlock())
			{
				It->InitializeValue_InContainer(Object);
			}
		}
	}

	/** Text defaults of script-block properties that the class itself (not a super class) declares. */
	void ApplyClassDefaultTexts(UObject* DefaultObject)
	{
		const UClass* Class = DefaultObject->GetClass();
		if (Class->DefaultValueTexts.IsEmpty())
		{
			return;
		}
		// Each property looked up among the texts (a name is a class chain's once): a Blueprint's class may have
		// thousands of variables, few of them with a text, and a table of every property per default object cost more.
		int32 NumApplied = 0;
		// Stops once each text has found its property: with two texts and thousands of properties,
		// the walk ends at the second match. A text that matches no property makes it run to the
		// end.
		for (TFieldIterator<FProperty> It(Class); It && NumApplied < Class->DefaultValueTexts.Num(); ++It)
		{
			const FString* Text = Class->DefaultValueTexts.Find(It->GetFName());
			if (!Text)
			{
				continue;
			}
			// Counted before the import, so a text that fails to parse still counts as dealt with
			// and the early stop keeps working.
			++NumApplied;
			if (!It->ImportText_InContainer(**Text, DefaultObject, DefaultObject, PPF_None, GLog))
			{
				UE_LOG(LogClass, Warning, TEXT("Invalid default value '%s' for %s.%s"), **Text, *Class->GetName(), *It->GetName());
			}
		}
	}

	/** Moves a removed object out of the way of a new one that takes its name (nothing refers to it by name any more). */
	void RetireGarbageNamesake(UObject* Existing)
	{
		// The outer stays the same and just the name changes, which is enough to free the old name
		// for the caller.
		const FName TrashName = MakeUniqueObjectName(Existing->GetOuter(), Existing->GetClass(), FName(TEXT("TRASH_") + Existing->GetName()));
		FObjectInternals::SetNameAndOuter(Existing, TrashName, Existing->GetOuter());
	}
}

UObject* StaticConstructObject_Internal(const FStaticConstructObjectParameters& Params)
{
	EnsureInitialized();
	UClass* Class = const_cast<UClass*>(Params.Class);
	check(Class);
	// An abstract class still needs a default object, which its subclasses take their values from,
	// so the check below lets that one through.
	const bool bIsDefaultObject = (Params.SetFlags & RF_ClassDefaultObject) != 0;
	if (Class->HasAnyClassFlags(CLASS_Abstract) && !bIsDefaultObject)
	{
		UE_LOG(LogUObjectGlobals, Error, TEXT("Class %s is abstract and cannot be instanced"), *Class->GetName());
		return nullptr;
	}
	UObject* Outer = Params.Outer;
	// Only packages may stay without an outer. The exception also prevents endless recursion, as
	// GetTransientPackage has to construct a package itself.
	if (!Outer && Class != UPackage::StaticClass())
	{
		Outer = GetTransientPackage();
	}

	FName Name = Params.Name;
	if (Name.IsNone())
	{
		Name = MakeUniqueObjectName(Outer, Class);
	}
	else if (UObject* Existing = FindObjectByOuterAndName(Outer, Name))
	{
		// A live object of the same name is a caller's error and stops here; one already marked as
		// garbage is renamed out of the way.
		checkf(Existing->HasAnyFlags(RF_MirroredGarbage), TEXT("An object named %s already exists in %s"), *Name.ToString(), *GetPathNameSafe(Outer));
		RetireGarbageNamesake(Existing);
	}

	const std::align_val_t Alignment{static_cast<size_t>(FMath::Max(Class->GetMinAlignment(), static_cast<int32>(alignof(std::max_align_t))))};
	void* Memory = ::operator new(static_cast<size_t>(Class->GetPropertiesSize()), Alignment);
	// Members that no constructor sets therefore start as zero.
	FMemory::Memzero(Memory, Class->GetPropertiesSize());
	UObject* Object;
	{
		// The inner scope pops the initializer as soon as the constructor returns, so the steps
		// below no longer run with this object as the current one.
		FObjectInitializer Initializer(Memory, Class, Name, Outer, Params.SetFlags);
		Class->ClassConstructor(Initializer);
		Object = static_cast<UObject*>(Memory);
	}
	// Must come before the archetype copies, which assign to values that have to be initialised
	// already.
	InitScriptBlock(Object);

	if (bIsDefaultObject)
	{
		if (const UClass* SuperClass = Class->GetSuperClass())
		{
			// A super class with native code had its constructor run as part of this object's, so
			// its native properties are set and just the script-block ones are copied. Otherwise
			// everything is copied.
			InitPropertiesFromArchetype(Object, SuperClass->GetDefaultObject(), !SuperClass->HasOwnNativeCode());
		}
		// Applied after the copy, so the class's own texts win over inherited values.
		ApplyClassDefaultTexts(Object);
	}
	else if (Params.Template)
	{
		// A template may differ from the class defaults in any property, so native ones are copied
		// too.
		InitPropertiesFromArchetype(Object, Params.Template, true);
	}
	else if (Class->GetScriptBlockSize() > 0 || !Class->HasOwnNativeCode())
	{
		// Reached when the constructor alone cannot give the defaults. A class with native code
		// and no script block skips the copy.
		InitPropertiesFromArchetype(Object, Class->GetDefaultObject(), !Class->HasOwnNativeCode());
	}

	// Called once all values are in place, so overrides see the finished defaults or template
	// values.
	Object->PostInitProperties();
	if (GUndo && Object->HasAnyFlags(RF_Transactional))
	{
		GUndo->ObjectCreated(Object);
	}
	return Object;
}

FName MakeUniqueObjectName(UObject* Outer, const UClass* Class, FName BaseName, EUniqueObjectNameOptions Options)
{
	check(Class);
	// The base's plain part with the counter as its number: one name table entry, however many objects are made.
	const FName Base = BaseName.IsNone() ? Class->GetFName() : BaseName;
	// As the editor numbers them: within an outer, on from the last name of the base made there (a new outer starts
	// again at _0); without one, or to be unique everywhere, on from the class's own count.
	const bool bNumberInOuter = Outer && Outer->GetInternalIndex() != INDEX_NONE && !EnumHasAnyFlags(Options, EUniqueObjectNameOptions::GloballyUnique);
	// A reference, so the count carries over to later calls and the search does not start from the
	// beginning each time.
	int32& Counter = bNumberInOuter ? FObjectInternals::NameNumberOf(Outer, Base) : FObjectInternals::ClassUniqueOf(const_cast<UClass*>(Class));
	for (;;)
	{
		const FName TestName(Base, ++Counter);
		// With the counter at 4, number 5 is tried first; if that is taken, 6 is returned and the
		// counter stays at 6. A result equal to the base itself is skipped, which can happen when
		// the base already carries a number.
		if (TestName != Base && !FindObjectByOuterAndName(Outer, TestName))
		{
			return TestName;
		}
	}
}

// Destroys the script-block values while the object's memory stays allocated. The flag set at the
// end keeps a second call, and later DestroyObject, from destroying the same values twice.
void FObjectInternals::ReleaseScriptBlock(UObject* Object)
{
	if (Object->bScriptBlockReleased)
	{
		return;
	}
	for (TFieldIterator<FProperty> It(Object->GetClass()); It; ++It)
	{
		if (It->IsInScriptBlock())
		{
			It->DestroyValue_InContainer(Object);
		}
	}
	Object->bScriptBlockReleased = true;
}

void FObjectInternals::DestroyObject(UObject* Object)
{
	UClass* Class = Object->GetClass();
	// The script values go before the destructor runs, while the object can still be read through
	// its class's properties.
	if (Class && Class->GetScriptBlockSize() > 0 && !Object->bScriptBlockReleased)
	{
		for (TFieldIterator<FProperty> It(Class); It; ++It)
		{
			if (It->IsInScriptBlock())
			{
				It->DestroyValue_InContainer(Object);
			}
		}
	}
	// Has to work out to the alignment used in StaticConstructObject_Internal, because aligned
	// delete must be given the same value as the matching new.
	const std::align_val_t Alignment{static_cast<size_t>(FMath::Max(Class ? Class->GetMinAlignment() : 1, static_cast<int32>(alignof(std::max_align_t))))};
	// Destructor and deallocation are separate steps because the memory came from a plain operator
	// new, not from a new expression.
	Object->~UObject();
	::operator delete(static_cast<void*>(Object), Alignment);
}

// --- UObject ----------------------------------------------------------------------------------------------

UObject::UObject()
{
	const FObjectInitializer& Initializer = FObjectInitializer::Get();
	// Catches an object created some other way, such as on the stack or as a member, while another
	// object is being constructed: its address is not the memory the initializer holds.
	check(Initializer.GetMemory() == this);
	// Identity is set before registration, and both happen before any derived constructor body
	// runs, so those bodies can already use the name, outer and class.
	FObjectInternals::SetIdentity(this, Initializer.GetClass(), Initializer.GetOuter(), Initializer.GetName(), Initializer.GetFlags());
	FObjectInternals::Register(this);
}

// For classes built by GetPrivateStaticClassBody: no initializer exists then, and
// RegisterIntrinsic supplies the identity afterwards.
UObject::UObject(EStaticConstructor, EObjectFlags InFlags) : UObjectBaseUtility(InFlags)
{
}

UObject::~UObject()
{
	FObjectInternals::Unregister(this);
}

// --- UObjectBase and UObjectBaseUtility --------------------------------------------------------------------

UObjectBase::UObjectBase(EObjectFlags InFlags) : ObjectFlags(InFlags)
{
}

UObjectBase::~UObjectBase() = default;

bool UObjectBase::IsValidLowLevel() const
{
	// The index is checked before it is used, and the slot must point back at this object. A slot
	// since reused by another object therefore fails the test.
	return InternalIndex != INDEX_NONE && GetObjectTable().Items.IsValidIndex(InternalIndex) && GetObjectTable().Items[InternalIndex].Object == this;
}

bool UObjectBase::IsValidLowLevelFast(bool bRecursive) const
{
	return IsValidLowLevel();
}

FString UObjectBaseUtility::GetPathName(const UObject* StopOuter) const
{
	if (this == StopOuter)
	{
		return TEXT("None");
	}
	FString Result;
	const UObject* Outer = GetOuter();
	if (Outer && Outer != StopOuter)
	{
		Result = Outer->GetPathName(StopOuter);
		// A ':' separates a top-level object from its subobjects; '.' is used everywhere else.
		const bool bOuterIsTopLevel = Outer->GetClass() != UPackage::StaticClass() && Outer->GetOuter() && Outer->GetOuter()->GetClass() == UPackage::StaticClass();
		// Example: a component C in Level, in Map, in package /Game/Map gives
		// "/Game/Map.Map:Level.C". Only Map sits directly in a package, so only the step below it
		// gets the ':'. With the package as StopOuter the result is "Map:Level.C".
		Result += bOuterIsTopLevel ? TEXT(":") : TEXT(".");
	}
	Result += GetName();
	return Result;
}

FString UObjectBaseUtility::GetFullName(const UObject* StopOuter) const
{
	return GetClass()->GetName() + TEXT(" ") + GetPathName(StopOuter);
}

UPackage* UObjectBaseUtility::GetOutermost() const
{
	const UObject* Top = static_cast<const UObject*>(this);
	while (Top->GetOuter())
	{
		Top = Top->GetOuter();
	}
	// The cast relies on the rule, kept at construction, that an object without an outer is a
	// package.
	return static_cast<UPackage*>(const_cast<UObject*>(Top));
}

UPackage* UObjectBaseUtility::GetPackage() const
{
	return GetOutermost();
}

UObject* UObjectBaseUtility::GetOutermostObject() const
{
	const UObject* Top = static_cast<const UObject*>(this);
	// Stops one step below the top, giving the object directly inside the package. Called on a
	// package, it returns the package itself.
	while (Top->GetOuter() && Top->GetOuter()->GetOuter())
	{
		Top = Top->GetOuter();
	}
	return const_cast<UObject*>(Top);
}

UObject* UObjectBaseUtility::GetTypedOuter(UClass* Target) const
{
	// Starts at the outer, so the object itself is not a candidate even when it is of the target
	// class.
	for (UObject* Outer = GetOuter(); Outer; Outer = Outer->GetOuter())
	{
		if (Outer->IsA(Target))
		{
			return Outer;
		}
	}
	return nullptr;
}

bool UObjectBaseUtility::IsIn(const UObject* SomeOuter) const
{
	for (const UObject* Outer = GetOuter(); Outer; Outer = Outer->GetOuter())
	{
		if (Outer == SomeOuter)
		{
			return true;
		}
	}
	return false;
}

bool UObjectBaseUtility::IsInOuter(const UObject* SomeOuter) const
{
	return IsIn(SomeOuter);
}

bool UObjectBaseUtility::IsTemplate(EObjectFlags TemplateTypes) const
{
	// Starts at the object itself, so both a default object and anything nested inside one count
	// as templates.
	for (const UObject* Outer = static_cast<const UObject*>(this); Outer; Outer = Outer->GetOuter())
	{
		if (Outer->HasAnyFlags(TemplateTypes))
		{
			return true;
		}
	}
	return false;
}

UObject* UObject::GetArchetype() const
{
	if (HasAnyFlags(RF_ClassDefaultObject))
	{
		const UClass* SuperClass = GetClass()->GetSuperClass();
		// Default objects form a chain along the super classes; it ends with null at the root
		// class.
		return SuperClass ? SuperClass->GetDefaultObject() : nullptr;
	}
	UObject* Outer = GetOuter();
	if (HasAnyFlags(RF_InheritableComponentTemplate) && Outer && Outer->IsA(UClass::StaticClass()))
	{
		// A class's template for an inherited component overrides the template of that name in a super class
		// (a class made by a Blueprint: while its package is still loading it is only known as not native).
		for (UClass* Super = static_cast<UClass*>(Outer)->GetSuperClass(); Super && !Super->HasAnyClassFlags(CLASS_Native); Super = Super->GetSuperClass())
		{
			if (UObject* Found = StaticFindObjectFast(GetClass(), Super, GetFName()))
			{
				return Found;
			}
		}
	}
	else if (Outer && Outer->HasAnyFlags(RF_ClassDefaultObject))
	{
		// A default subobject starts from the subobject of that name in the super class's default object.
		if (UObject* OuterArchetype = Outer->GetArchetype())
		{
			// The Mesh subobject of a class's default object thus resolves to Mesh in the super
			// class's default object. If the super class has none, or one of an unrelated class,
			// the default object of the subobject's own class is used below.
			if (UObject* Found = StaticFindObjectFast(GetClass(), OuterArchetype, GetFName()))
			{
				return Found;
			}
		}
	}
	return GetClass()->GetDefaultObject();
}

bool UObjectBaseUtility::MarkPackageDirty() const
{
	UPackage* Package = GetOutermost();
	// Transient objects and objects in the transient or compiled-in packages are not saved, so
	// there is nothing to mark.
	if (!Package || Package == GetTransientPackage() || Package->HasAnyPackageFlags(PKG_CompiledIn) || HasAnyFlags(RF_Transient))
	{
		return false;
	}
	Package->SetDirtyFlag(true);
	return true;
}

bool UObject::Modify(bool bAlwaysMarkDirty)
{
	bool bSavedToTransactionBuffer = false;
	if (GUndo && HasAnyFlags(RF_Transactional) && !GetOutermost()->HasAnyPackageFlags(PKG_CompiledIn))
	{
		bSavedToTransactionBuffer = GUndo->SaveObject(this);
	}
	// With bAlwaysMarkDirty false, the package is marked only if the undo buffer really took the
	// object.
	if (bAlwaysMarkDirty || bSavedToTransactionBuffer)
	{
		MarkPackageDirty();
	}
	return bSavedToTransactionBuffer;
}

bool UObject::Rename(const TCHAR* InName, UObject* NewOuter, ERenameFlags Flags)
{
	UObject* TargetOuter = NewOuter ? NewOuter : GetOuter();
	// Finding a free name cannot fail, so the answer is known. Returning here also avoids using up
	// a number in MakeUniqueObjectName for a mere test.
	if (!InName && (Flags & REN_Test))
	{
		return true;
	}
	// Without a name, a move keeps the name when the new outer has it free; otherwise the object is named afresh there.
	const FName TargetName = InName ? FName(InName)
		: NewOuter && !FindObjectByOuterAndName(NewOuter, GetFName())
		? GetFName()
		: MakeUniqueObjectName(TargetOuter, GetClass(), NAME_None,
			  (Flags & REN_ForceGlobalUnique) ? EUniqueObjectNameOptions::GloballyUnique : EUniqueObjectNameOptions::None);
	// An empty string, or the text "None", ends up here.
	if (TargetName.IsNone())
	{
		return false;
	}
	UObject* Existing = FindObjectByOuterAndName(TargetOuter, TargetName);
	if (Existing && Existing != this)
	{
		if (!Existing->HasAnyFlags(RF_MirroredGarbage))
		{
			return false;
		}
		// A test must change nothing, so the garbage object keeps its name until the real rename.
		if (!(Flags & REN_Test))
		{
			RetireGarbageNamesake(Existing);
		}
	}
	if (Flags & REN_Test)
	{
		return true;
	}
	if (!(Flags & REN_NonTransactional))
	{
		// Has to run before the change: the undo record must hold the old name and outer, and the
		// package marked dirty is the one being left. The second marking, below, reaches the new
		// package.
		Modify(!(Flags & REN_DoNotDirty));
	}
	UObject* OldOuter = GetOuter();
	const FName OldName = GetFName();
	FObjectInternals::SetNameAndOuter(this, TargetName, TargetOuter);
	if (!(Flags & REN_DoNotDirty))
	{
		MarkPackageDirty();
	}
	// The object already carries its new name and outer, so listeners are handed the old ones.
	PostRename(OldOuter, OldName);
	FCoreUObjectDelegates::OnObjectRenamed.Broadcast(this, OldOuter, OldName);
	return true;
}

void UObject::ConditionalPostLoad()
{
	if (HasAnyFlags(RF_NeedPostLoad))
	{
		// Cleared before the call, so a PostLoad that leads back to this object does not run it
		// twice.
		ClearFlags(RF_NeedPostLoad);
		PostLoad();
	}
}

void UObject::PostEditChange()
{
	// A null property says that no single property is known to have changed.
	FPropertyChangedEvent Event(nullptr);
	PostEditChangeProperty(Event);
}

void UObject::PostEditUndo(TSharedPtr<ITransactionObjectAnnotation> TransactionAnnotation)
{
	PostEditUndo();
}

TSharedPtr<ITransactionObjectAnnotation> UObject::FindOrCreateTransactionAnnotation() const
{
	return FactoryTransactionAnnotation(ETransactionAnnotationCreationMode::FindOrCreate);
}

void UObject::Serialize(FArchive& Ar)
{
	// An undo record keeps the reflected values itself; a transacting archive takes only what a class writes beyond them.
	if (Ar.IsTransacting())
	{
		return;
	}
	auto SerializeReferences = [this, &Ar](const FProperty* Property)
	{
		for (int32 Index = 0; Index < Property->ArrayDim; ++Index)
		{
			// The archive gets a copy of the pointer, so whatever it writes into Referenced does
			// not reach the property. This suits archives that collect references, not ones that
			// replace them.
			Property->VisitObjectReferences(Property->ContainerPtrToValuePtr<void>(this, Index), [&Ar](UObject* Referenced) { Ar << Referenced; },
				EPropertyObjectReferenceType::Strong | EPropertyObjectReferenceType::Weak);
		}
	};
	// A save harvests every object of the package: the class's properties are listed once for all of them.
	if (const FExportTextCache::FTypeLayout* Layout = FExportTextCache::FindLayout(GetClass()))
	{
		// Applies the same filter as the plain walk below, from the cached list.
		for (const FExportTextCache::FSavedProperty& Saved : Layout->Properties)
		{
			if (!Saved.bTransient && Saved.bHoldsReferences)
			{
				SerializeReferences(Saved.Property);
			}
		}
		return;
	}
	for (TFieldIterator<FProperty> It(GetClass()); It; ++It)
	{
		if (!It->HasAnyPropertyFlags(CPF_Transient) && It->ContainsObjectReference())
		{
			SerializeReferences(*It);
		}
	}
}

void UObject::PreSave(FObjectPreSaveContext SaveContext)
{
}

bool UObject::IsAsset() const
{
	// Public, persistent objects directly in a package that is itself not transient.
	return GetOuter() && GetOuter()->GetClass() == UPackage::StaticClass() && HasAnyFlags(RF_Public) && !HasAnyFlags(RF_Transient | RF_ClassDefaultObject)
		&& !GetOuter()->HasAnyFlags(RF_Transient) && GetOutermost() != GetTransientPackage() && !HasAnyFlags(RF_MirroredGarbage);
}

namespace
{
	/** Set when a call of GetWorld ran out of outers without a class on the way saying where its world is. */
	thread_local bool bWorldLeftToOuters = false;
}

UWorld* UObject::GetWorld() const
{
	if (const UObject* Outer = GetOuter())
	{
		return Outer->GetWorld();
	}
	// Reached when the recursion arrives at an object without an outer and no override has
	// answered on the way.
	bWorldLeftToOuters = true;
	return nullptr;
}

bool UObject::ImplementsGetWorld() const
{
	bWorldLeftToOuters = false;
	GetWorld();
	// An override that returns null still counts as implementing GetWorld, because the flag, not
	// the returned world, decides. Resetting the flag first matters, as an earlier call on this
	// thread may have left it set.
	return !bWorldLeftToOuters;
}

UObject* UObject::GetDefaultSubobjectByName(FName ToFind)
{
	// Looks at direct children only; an ordinary object of that name is not returned.
	UObject* Found = FindObjectByOuterAndName(this, ToFind);
	return Found && Found->HasAnyFlags(RF_DefaultSubObject) ? Found : nullptr;
}

void* UObjectBaseUtility::GetInterfaceAddress(UClass* InterfaceClass)
{
	if (!InterfaceClass || !InterfaceClass->HasAnyClassFlags(CLASS_Interface) || InterfaceClass == UInterface::StaticClass())
	{
		return nullptr;
	}
	// The interface offsets are measured from the object's start, which is where UObject starts.
	UObject* Object = static_cast<UObject*>(this);
	if (!InterfaceClass->HasAnyClassFlags(CLASS_Native))
	{
		// A non-native interface has no C++ base inside the object, hence no offset to add, and
		// the object's own address stands for it.
		return GetClass()->ImplementsInterface(InterfaceClass) ? Object : nullptr;
	}
	for (const UClass* Class = GetClass(); Class; Class = Class->GetSuperClass())
	{
		for (const FImplementedInterface& Implemented : Class->Interfaces)
		{
			if (!Implemented.bImplementedByK2 && Implemented.Class && Implemented.Class->IsChildOf(InterfaceClass))
			{
				// With the object at 0x1000 and an offset of 0x30 the result is 0x1030. Entries
				// implemented in a Blueprint are passed over because they have no such native
				// part, so a native interface implemented only that way gives null.
				return reinterpret_cast<uint8*>(Object) + Implemented.PointerOffset;
			}
		}
	}
	return nullptr;
}

UObject* UObject::CreateDefaultSubobject(FName SubobjectName, UClass* ReturnType, bool bTransient)
{
	// Usable only while a constructor is running, since it needs the current initializer.
	return FObjectInitializer::Get().CreateDefaultSubobject(this, SubobjectName, ReturnType, bTransient);
}

UFunction* UObject::FindFunction(FName InName) const
{
	return GetClass()->FindFunctionByName(InName);
}

uint8* UObject::GetScriptPropertyBlock() const
{
	// The block is part of the object's own allocation, so the pointer is valid no longer than the
	// object.
	return reinterpret_cast<uint8*>(const_cast<UObject*>(this)) + GetClass()->GetScriptBlockOffset();
}
