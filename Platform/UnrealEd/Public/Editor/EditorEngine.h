#pragma once

#include "CoreMinimal.h"
#include "Engine/Engine.h"
#include "Templates/Casts.h"
#include "UObject/ObjectPtr.h"

class UTransactor;

/** The editor engine: owns the undo buffer that FScopedTransaction and the editor's undo use. */
class UEditorEngine : public UEngine
{
	DECLARE_CLASS_INTRINSIC(UEditorEngine, UEngine, CLASS_Native, TEXT("/Script/UnrealEd"), UNREALED_API)

public:
	UNREALED_API UEditorEngine() = default;

	TObjectPtr<UTransactor> Trans;

	/** Opens an undo step (or joins the open one); returns its index, INDEX_NONE when transactions are off. */
	UNREALED_API int32 BeginTransaction(const TCHAR* TransactionContext, const FText& Description, UObject* PrimaryObject);
	UNREALED_API int32 BeginTransaction(const FText& Description) { return BeginTransaction(nullptr, Description, nullptr); }
	UNREALED_API int32 EndTransaction();
	/** Forgets the open step's records from nesting level Index on; the edits stay. */
	UNREALED_API void CancelTransaction(int32 Index);
	/** Takes the last step back; with bCanRedo false it leaves no redo step. */
	UNREALED_API bool UndoTransaction(bool bCanRedo = true);
	UNREALED_API bool RedoTransaction();
	UNREALED_API void ResetTransaction(const FText& Reason);
	UNREALED_API bool IsTransactionActive() const;
	UNREALED_API bool CanTransact() const { return Trans != nullptr; }

	/** The editor's subsystem of a class, or null. */
	template <class TSubsystemClass>
	TSubsystemClass* GetEditorSubsystem() const
	{
		for (UObject* Subsystem : EditorSubsystems)
		{
			if (TSubsystemClass* Typed = Cast<TSubsystemClass>(Subsystem))
			{
				return Typed;
			}
		}
		return nullptr;
	}

	/** The editor's subsystems, made when the editor starts. */
	TArray<TObjectPtr<UObject>> EditorSubsystems;

	/** Plays the sound asset at the object path, when it loads. Headless: the path of each sound played is recorded. */
	UNREALED_API void PlayEditorSound(const FString& SoundAssetName);
	/** Headless record of the sounds played, oldest first. */
	const TArray<FString>& GetPlayedEditorSounds() const { return PlayedEditorSounds; }

private:
	mutable TArray<FString> PlayedEditorSounds;
};
