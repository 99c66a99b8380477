#pragma once

#include "CoreMinimal.h"
#include "Misc/Guid.h"
#include "Misc/ITransaction.h"
#include "Misc/ITransactionObjectAnnotation.h"
#include "UObject/Object.h"

class FProperty;

/** What an undo step says of itself. */
struct FTransactionContext
{
	FGuid TransactionId;
	FString Context;
	FText Title;
	UObject* PrimaryObject = nullptr;
};

/**
 * One undo step. Each object reported by UObject::Modify (or made during the step) is recorded once, with
 * its state before the first change: its reflected properties, name, outer, a few flags, what its Serialize writes to a
 * transacting archive and the state it keeps outside both (FactoryTransactionAnnotation). Applying the step swaps the
 * recorded state with the present one, so the same step serves undo and redo.
 */
class FTransaction : public ITransaction
{
public:
	UNREALED_API FTransaction(const TCHAR* InContext, const FText& InTitle, UObject* InPrimaryObject);
	UNREALED_API ~FTransaction() override;

	UNREALED_API bool SaveObject(UObject* Object) override;
	void ObjectCreated(UObject* Object) override;
	UNREALED_API void AddReferencedObjects(FReferenceCollector& Collector) override;

	/** Puts every recorded object in its recorded state and records the state it had instead. */
	UNREALED_API void Apply();
	/** Forgets the last Count records without applying them: those objects keep their present state. */
	void RemoveRecords(int32 Count = 1);

	FText GetTitle() const { return Context.Title; }
	FString GetContextName() const { return Context.Context; }
	FTransactionContext GetContext() const { return Context; }
	UNREALED_API int32 GetRecordCount() const { return Records.Num(); }
	UNREALED_API bool ContainsObject(const UObject* Object) const;

private:
	FTransaction(const FTransaction&) = delete;
	FTransaction& operator=(const FTransaction&) = delete;

	struct FValue;
	struct FClassLayouts;
	struct FObjectState;
	struct FObjectRecord;

	FTransactionContext Context;
	TUniquePtr<FClassLayouts> ClassLayouts;
	TArray<FObjectRecord> Records;
	/** The objects of Records, so that marking an object already recorded costs one lookup, not a scan. */
	TSet<const UObject*> RecordedObjects;
};

/** The editor's undo buffer interface. */
class UTransactor : public UObject
{
	DECLARE_CLASS_INTRINSIC(UTransactor, UObject, CLASS_Abstract | CLASS_Native, TEXT("/Script/UnrealEd"), UNREALED_API)

public:
	UTransactor() = default;

	/** Opens a step (or joins the open one); returns the nesting depth before this call (0 for a new step). */
	UNREALED_API virtual int32 Begin(const TCHAR* SessionContext, const FText& Description) { return INDEX_NONE; }
	/** Closes one level of nesting; the outermost End finishes the step. Returns the number of open levels left. */
	UNREALED_API virtual int32 End() { return 0; }
	/**
	 * Forgets what the open step recorded since nesting level StartIndex began, without applying it: every edit
	 * stays. StartIndex 0 drops the whole step (no undo step remains, the redo steps it displaced come back).
	 */
	UNREALED_API virtual void Cancel(int32 StartIndex = 0) {}
	virtual bool Undo(bool bCanRedo = true) { return false; }
	virtual bool Redo() { return false; }
	UNREALED_API virtual void Reset(const FText& Reason) {}
	UNREALED_API virtual bool IsActive() { return false; }
	UNREALED_API virtual bool CanUndo(FText* Text = nullptr) { return false; }
	UNREALED_API virtual bool CanRedo(FText* Text = nullptr) { return false; }
	UNREALED_API virtual int32 GetQueueLength() const { return 0; }
	UNREALED_API virtual int32 GetUndoCount() const { return 0; }
	UNREALED_API virtual const FTransaction* GetTransaction(int32 QueueIndex) const { return nullptr; }
};
