/*
 * Forwards the editor's undo calls to Trans, which owns the nesting and history logic. Trans may
 * be null, and each call then does nothing and, where it returns a value, reports INDEX_NONE, 0 or
 * false.
 */
#include "Editor/EditorEngine.h"
#include "Editor.h"
#include "Editor/TransBuffer.h"
#include "UObject/IntrinsicReflection.h"
#include "UObject/UObjectGlobals.h"

UEditorEngine* GEditor = nullptr;

IMPLEMENT_CORE_INTRINSIC_CLASS(UEditorEngine, UEngine, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Trans"), &UEditorEngine::Trans, CPF_Transient);
})

int32 UEditorEngine::BeginTransaction(const TCHAR* TransactionContext, const FText& Description, UObject* PrimaryObject)
{
	return Trans ? Trans->Begin(TransactionContext, Description) : INDEX_NONE;
}

int32 UEditorEngine::EndTransaction()
{
	return Trans ? Trans->End() : 0;
}

void UEditorEngine::CancelTransaction(int32 Index)
{
	if (Trans)
	{
		Trans->Cancel(Index);
	}
}

bool UEditorEngine::UndoTransaction(bool bCanRedo)
{
	return Trans && Trans->Undo(bCanRedo);
}

bool UEditorEngine::RedoTransaction()
{
	return Trans && Trans->Redo();
}

void UEditorEngine::ResetTransaction(const FText& Reason)
{
	// UTransBuffer asserts that no transaction is open on reset, so end or cancel it first.
	if (Trans)
	{
		Trans->Reset(Reason);
	}
}

bool UEditorEngine::IsTransactionActive() const
{
	return Trans && Trans->IsActive();
}

void UEditorEngine::PlayEditorSound(const FString& SoundAssetName)
{
	// Off the game thread this returns before LoadObject is reached; a name is recorded only if
	// its asset loads.
	if (!IsInGameThread())
	{
		return;
	}
	if (LoadObject<UObject>(nullptr, *SoundAssetName))
	{
		PlayedEditorSounds.Add(SoundAssetName);
	}
}
