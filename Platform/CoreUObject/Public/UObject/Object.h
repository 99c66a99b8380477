#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"
#include "UObject/UObjectBaseUtility.h"
#include "UObject/UObjectGlobals.h"

class FArchive;
class FFeedbackContext;
class FObjectPreSaveContext;
class FProperty;
class FReferenceCollector;
class ITransactionObjectAnnotation;
struct FPropertyChangedEvent;

/**
 * The base of every editor object. An object has a name unique within its outer, a class that describes
 * its reflected properties, and flags. Objects are made by NewObject (or loaded) and owned by the object
 * system: they stay alive while reachable from a root (an asset, the root set, a strong pointer, an undo
 * step) and are destroyed by CollectGarbage once unreachable, which also clears weak pointers to them.
 *
 * Memory layout: the native C++ members, then the object's script block holding the properties that
 * the engine catalogue or a Blueprint added to its class (see UClass::GetScriptBlockOffset).
 */
class UObject : public UObjectBaseUtility
{
	COREUOBJECT_API static UClass* GetPrivateStaticClass();

public:
	using ThisClass = UObject;
	static constexpr EClassFlags StaticClassFlags = EClassFlags(CLASS_Abstract | CLASS_Native | CLASS_Intrinsic);
	static UClass* StaticClass() { return GetPrivateStaticClass(); }
	static const TCHAR* StaticPackage() { return TEXT("/Script/CoreUObject"); }
	inline void* operator new(const size_t, EInternal* InMem) { return InMem; }
	static void __DefaultConstructor(const FObjectInitializer& X) { new (reinterpret_cast<EInternal*>(X.GetObj())) UObject(); }

	struct FAssetRegistryTag
	{
		enum ETagType { TT_Hidden, TT_Alphabetical, TT_Numerical, TT_Dimensional, TT_Chronological };
		FName Name;
		FString Value;
		ETagType Type = TT_Alphabetical;
		FAssetRegistryTag() = default;
		FAssetRegistryTag(FName InName, const FString& InValue, ETagType InType) : Name(InName), Value(InValue), Type(InType) {}
	};

	/** Takes identity (class, name, outer, flags) from the FObjectInitializer that NewObject set up. */
	COREUOBJECT_API UObject();
	/** Bootstrap constructor for the class objects of intrinsic classes; identity is filled in afterwards. */
	COREUOBJECT_API UObject(EStaticConstructor, EObjectFlags InFlags);
	COREUOBJECT_API virtual ~UObject();

	UObject(const UObject&) = delete;
	UObject& operator=(const UObject&) = delete;

	/** The template new instances of this object's class copy: the class default object (or its own archetype). */
	COREUOBJECT_API UObject* GetArchetype() const;

	/** Whether SomeObject is in this object's archetype chain (defined in UObject/UnrealType.h). */
	inline bool IsBasedOnArchetype(const UObject* const SomeObject) const;

	/**
	 * Records this object in the open undo transaction (when it is transactional) before a change, and
	 * marks its package dirty. Returns true when the object was recorded.
	 */
	COREUOBJECT_API virtual bool Modify(bool bAlwaysMarkDirty = true);
	/**
	 * Gives the object another name and/or outer. Without a name, a move to NewOuter keeps the current name when
	 * it is free there, and otherwise (or with no NewOuter) the object gets a new unique name. With REN_Test only
	 * checks that the rename could be done. Returns false when the name is taken in the target outer.
	 */
	COREUOBJECT_API virtual bool Rename(const TCHAR* NewName = nullptr, UObject* NewOuter = nullptr, ERenameFlags Flags = REN_None);

	// Life-cycle notifications.
	virtual void PostInitProperties() {}
	virtual void PostLoad() {}
	/** Runs PostLoad once for an object that was read from a package and has not been post-loaded yet. */
	COREUOBJECT_API void ConditionalPostLoad();
	virtual void PostRename(UObject* OldOuter, const FName OldName) {}
	virtual void PreEditChange(FProperty* PropertyAboutToChange) {}
	COREUOBJECT_API void PostEditChange();
	virtual void PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent) {}
	virtual void PreEditUndo() {}
	virtual void PostEditUndo() {}
	/** Called after an undo or redo restored this object, with the state saved by FactoryTransactionAnnotation. */
	COREUOBJECT_API virtual void PostEditUndo(TSharedPtr<ITransactionObjectAnnotation> TransactionAnnotation);
	/** State outside the reflected properties that an undo step must keep (graph nodes keep their pins here). */
	COREUOBJECT_API TSharedPtr<ITransactionObjectAnnotation> FindOrCreateTransactionAnnotation() const;

	/** Text form of state that is not in reflected properties (pins of graph nodes), one line per entry. */
	virtual void ExportCustomProperties(FOutputDevice& Out, uint32 Indent) {}
	/** Reads what ExportCustomProperties wrote; problems are reported to Warn. */
	virtual void ImportCustomProperties(const TCHAR* SourceText, FFeedbackContext* Warn) {}
	/** Reports object references that are not held in reflected properties. */
	virtual void AddReferencedObjects(FReferenceCollector& Collector) {}
	/**
	 * Hands the archive every object the saved form of this object names: those its reflected properties hold, weak
	 * references among them, then what a class adds for state kept outside them (a graph node's pin types).
	 */
	COREUOBJECT_API virtual void Serialize(FArchive& Ar);
	/** Called by the save of the object's package on each of its objects, before any of them is written. */
	COREUOBJECT_API virtual void PreSave(FObjectPreSaveContext SaveContext);

	/** True for an object directly inside a package that is not transient: an asset. */
	COREUOBJECT_API virtual bool IsAsset() const;
	/** Tags that the asset registry stores for this asset. */
	virtual void GetAssetRegistryTags(TArray<FAssetRegistryTag>& OutTags) const {}

	/** The world this object is in: by default its outer's; a class whose objects know their world says which. */
	COREUOBJECT_API virtual class UWorld* GetWorld() const;
	/**
	 * Whether this object's class tells its world itself rather than leaving it to the outers (so that in a Blueprint of
	 * the class "self" gives a world context).
	 */
	COREUOBJECT_API virtual bool ImplementsGetWorld() const;

	COREUOBJECT_API UObject* GetDefaultSubobjectByName(FName ToFind);
	/** Makes a default subobject of this object; only valid while the object is being constructed. */
	template <typename TReturnType>
	TReturnType* CreateDefaultSubobject(FName SubobjectName, bool bTransient = false)
	{
		return static_cast<TReturnType*>(CreateDefaultSubobject(SubobjectName, TReturnType::StaticClass(), bTransient));
	}
	COREUOBJECT_API UObject* CreateDefaultSubobject(FName SubobjectName, UClass* ReturnType, bool bTransient = false);

	COREUOBJECT_API class UFunction* FindFunction(FName InName) const;
	/**
	 * Calls a reflected function of this object. Parms is the function's parameter block (ParmsSize bytes, the
	 * parameters at their offsets); the return value is written to its place in the block.
	 */
	COREUOBJECT_API virtual void ProcessEvent(class UFunction* Function, void* Parms);

	/** Start of the script block (properties added by data: the engine catalogue or a Blueprint). */
	uint8* GetScriptPropertyBlock() const;
	bool HasScriptPropertyBlock() const { return !bScriptBlockReleased; }

protected:
	enum class ETransactionAnnotationCreationMode : uint8 { DefaultInstance, FindOrCreate };
	/** Makes the annotation FindOrCreateTransactionAnnotation returns; none unless a class keeps such state. */
	virtual TSharedPtr<ITransactionObjectAnnotation> FactoryTransactionAnnotation(const ETransactionAnnotationCreationMode InCreationMode) const { return nullptr; }

private:
	friend struct UE::CoreUObject::Private::FObjectInternals;

	/** Set when the class was laid out again after the object was made: its script block is gone. */
	bool bScriptBlockReleased = false;
};

/** True for a live object that has not been removed. */
FORCEINLINE bool IsValid(const UObject* Test)
{
	return Test && !Test->HasAnyFlags(RF_MirroredGarbage);
}
