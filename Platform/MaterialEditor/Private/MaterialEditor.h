#pragma once

#include "CoreMinimal.h"
#include "IMaterialEditor.h"
#include "UObject/GCObject.h"

class UMaterial;

/**
 * The headless Material Editor: opening it makes a working copy of the material in the transient package with its
 * editor graph; the asset is only changed when the user applies. Without a window, what it was asked to show is
 * recorded, in order, as the names of the notifications it received.
 */
class MATERIALEDITOR_API FMaterialEditor : public IMaterialEditor, public FGCObject
{
public:
	void InitMaterialEditor(const EToolkitMode::Type Mode, const TSharedPtr<IToolkitHost>& InitToolkitHost, UMaterial* InMaterial);

	FName GetToolkitFName() const override { return FName(TEXT("MaterialEditor")); }
	FText GetBaseToolkitName() const override;
	UMaterialInterface* GetMaterialInterface() const override;
	void UpdateMaterialAfterGraphChange() override;
	void ForceRefreshExpressionPreviews() override;
	void NotifyExternalMaterialChange() override;

	void AddReferencedObjects(FReferenceCollector& Collector) override;
	FString GetReferencerName() const override { return TEXT("FMaterialEditor"); }

	/** The asset the editor was opened for. */
	UMaterial* GetOriginalMaterial() const { return OriginalMaterial; }
	const TArray<FName>& GetReceivedNotifications() const { return ReceivedNotifications; }

private:
	TObjectPtr<UMaterial> OriginalMaterial;
	TObjectPtr<UMaterial> Material;
	TArray<FName> ReceivedNotifications;
};
