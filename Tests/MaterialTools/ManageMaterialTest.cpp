/*
 * Drives the manage_material tool through its /api/v1/manage_material route and, in the last test,
 * by calling the handler directly, then checks the JSON reply against the material that was
 * changed. Each table row holds a request, the expected outcome and a reason that becomes the
 * trace message, and a loop sends the rows one at a time. Entries and Settings flatten a reply
 * into plain strings, so a whole outcome is compared with one equality check. The undo queue is
 * shared by the requests of a test, so each test notes its length before sending and compares it
 * afterwards.
 */
#include "MaterialWriteToolsFixture.h"

#include "MaterialEditor.h"
#include "Materials/MaterialInstanceConstant.h"
#include "RHI.h"
#include "StringPrinters.h"

// manage_material: blend mode, shading model, domain and two-sidedness of a base material, applied or rejected one by
// one, then recompiled; through the open Material Editor's working copy when the material is open.
namespace
{
	class ManageMaterialTest : public FMaterialWriteToolsTest
	{
	protected:
		/** "field=value" for applied entries, "field: error" for rejected ones. */
		static TArray<FString> Entries(const TSharedPtr<FJsonObject>& Reply, const TCHAR* List)
		{
			TArray<FString> Out;
			for (const TSharedPtr<FJsonValue>& Value : Reply->GetArrayField(List))
			{
				const TSharedPtr<FJsonObject> Entry = Value->AsObject();
				// The presence of "value" decides how an entry is read, so one helper serves both
				// lists. An entry with field two_sided and value true becomes "two_sided=true"; an
				// entry without a value must carry "error" and is joined with ": ".
				const bool bApplied = Entry->HasField(TEXT("value"));
				Out.Add(Entry->GetStringField(TEXT("field")) + (bApplied ? TEXT("=") : TEXT(": ")) + Entry->GetStringField(bApplied ? TEXT("value") : TEXT("error")));
			}
			return Out;
		}

		/** The four settings of a reply, as "blend_mode shading_model domain two_sided". */
		static FString Settings(const TSharedPtr<FJsonObject>& Reply)
		{
			// The flag is turned into a word, so the reply for an untouched material reads
			// "BLEND_Opaque MSM_DefaultLit MD_Surface one-sided" and a mismatch shows at once
			// which setting differs.
			return FString::Printf(TEXT("%s %s %s %s"), *Reply->GetStringField(TEXT("blend_mode")), *Reply->GetStringField(TEXT("shading_model")),
				*Reply->GetStringField(TEXT("domain")), Reply->GetBoolField(TEXT("two_sided")) ? TEXT("two-sided") : TEXT("one-sided"));
		}
	};
}

TEST_F(ManageMaterialTest, EachSettingIsAppliedOrRejectedOnItsOwn)
{
	struct FCase
	{
		// JSON members without their enclosing braces; the loop places them after the material's
		// path. An empty text sends the material alone.
		const TCHAR* Settings;
		// Expected entries in the tool's order, not the request's: the second row sends two_sided
		// first and still expects blend_mode first.
		TArray<FString> Applied;
		TArray<FString> Rejected;
		// All four settings after the request, including those it did not mention, so a row also
		// proves that a rejected or absent setting kept its default.
		const TCHAR* After;
		const char* Why;
	};
	const FCase Cases[] = {
		{TEXT(R"("blend_mode":"Translucent","two_sided":true)"), {TEXT("blend_mode=Translucent"), TEXT("two_sided=true")}, {},
			TEXT("BLEND_Translucent MSM_DefaultLit MD_Surface two-sided"), "a short name and the flag"},
		{TEXT(R"("two_sided":false,"blend_mode":"BLEND_Masked")"), {TEXT("blend_mode=BLEND_Masked"), TEXT("two_sided=false")}, {},
			TEXT("BLEND_Masked MSM_DefaultLit MD_Surface one-sided"), "the full name, listed in the tool's order"},
		{TEXT(R"("domain":"Nowhere","shading_model":"Unlit")"), {TEXT("shading_model=Unlit")},
			{TEXT("domain: unknown domain 'Nowhere' (e.g. Surface, DeferredDecal, LightFunction, PostProcess, UI)")},
			TEXT("BLEND_Opaque MSM_Unlit MD_Surface one-sided"), "a rejected setting does not stop the others"},
		{TEXT(R"("blend_mode":"Glass","shading_model":"MSM_Marble","domain":"MD_PostProcess")"), {TEXT("domain=MD_PostProcess")},
			{TEXT("blend_mode: unknown blend mode 'Glass' (e.g. Opaque, Masked, Translucent, Additive, Modulate)"),
				TEXT("shading_model: unknown shading model 'MSM_Marble' (e.g. DefaultLit, Unlit, Subsurface, ClearCoat)")},
			TEXT("BLEND_Opaque MSM_DefaultLit MD_PostProcess one-sided"), "rejections quote the text as sent"},
		{TEXT(R"("blend_mode":"MAX","shading_model":"MSM_NUM","domain":"MD_MAX")"), {},
			{TEXT("blend_mode: unknown blend mode 'MAX' (e.g. Opaque, Masked, Translucent, Additive, Modulate)"),
				TEXT("shading_model: unknown shading model 'MSM_NUM' (e.g. DefaultLit, Unlit, Subsurface, ClearCoat)"),
				TEXT("domain: unknown domain 'MD_MAX' (e.g. Surface, DeferredDecal, LightFunction, PostProcess, UI)")},
			TEXT("BLEND_Opaque MSM_DefaultLit MD_Surface one-sided"), "entries the editor hides: each enum's closing _MAX and the hidden count"},
		{TEXT(R"("blend_mode":"Additive","shading_model":"FromMaterialExpression")"), {TEXT("blend_mode=Additive")},
			{TEXT("shading_model: unknown shading model 'FromMaterialExpression' (e.g. DefaultLit, Unlit, Subsurface, ClearCoat)")},
			TEXT("BLEND_Additive MSM_DefaultLit MD_Surface one-sided"), "the graph-chosen shading model is no single model to set"},
		{TEXT(R"("blend_mode":"Masked\u0000","domain":"UI\u202E","shading_model":"Unlit")"), {TEXT("shading_model=Unlit")},
			{TEXT("blend_mode: Invalid blend_mode 'Masked\\u0000': it holds U+0000 at position 6; names may not hold control characters, text-direction marks or zero-width ")
				 TEXT("characters"),
				TEXT("domain: Invalid domain 'UI\\u202E': it holds U+202E at position 2; names may not hold control characters, text-direction marks or zero-width characters")},
			TEXT("BLEND_Opaque MSM_Unlit MD_Surface one-sided"), "a name followed by a hidden character is not read as the name"},
		{TEXT(R"("two_sided":{"on":true},"domain":["UI"])"), {}, {}, TEXT("BLEND_Opaque MSM_DefaultLit MD_Surface one-sided"),
			"fields of the wrong kind are left out"},
		{TEXT(""), {}, {}, TEXT("BLEND_Opaque MSM_DefaultLit MD_Surface one-sided"), "only the material: its settings"},
	};
	// Read before the loop so that the check after it counts the steps of the whole table.
	const int32 UndoSteps = GEditor->Trans->GetQueueLength();
	int32 Index = 0;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// A new material per row keeps the rows independent: each starts from the defaults, and
		// rows can be added or reordered, except that the first must stay first for the checks
		// after the loop.
		const FString Name = FString::Printf(TEXT("M_Settings%d"), Index++);
		UMaterial* Material = MakeAsset<UMaterial>(*Name);
		// The comma is written only when settings follow. The last row therefore sends just the
		// material member, with no trailing comma that would make the body invalid JSON.
		const FString Body = FString::Printf(TEXT("{\"material\":\"/Game/Tests/%s\"%s%s}"), *Name, Case.Settings[0] ? TEXT(",") : TEXT(""), Case.Settings);
		const TSharedPtr<FJsonObject> Reply = Data("/api/v1/manage_material", Body);
		EXPECT_EQ(Reply->GetStringField(TEXT("material")), Material->GetPathName());
		EXPECT_EQ(Entries(Reply, TEXT("applied")), Case.Applied);
		EXPECT_EQ(Entries(Reply, TEXT("rejected")), Case.Rejected);
		EXPECT_EQ(Settings(Reply), Case.After);
		EXPECT_NE(Material->GetMaterialResource(GMaxRHIFeatureLevel), nullptr) << "recompiled";
	}
	// The nine rows must add nine steps. That includes rows that apply nothing, such as the one
	// with only the material, so a request opens its undo step whether or not a setting changes.
	EXPECT_EQ(GEditor->Trans->GetQueueLength(), UndoSteps + static_cast<int32>(UE_ARRAY_COUNT(Cases))) << "one undo step per request";
	EXPECT_EQ(NewestUndoTitle(), TEXT("Edit Material Settings"));
	// M_Settings0 belongs to the first row, which asked for Translucent and two-sided. Reading the
	// object itself shows that the reply did not merely echo the request.
	UMaterial* Translucent = FindObject<UMaterial>(nullptr, TEXT("/Game/Tests/M_Settings0.M_Settings0"));
	ASSERT_NE(Translucent, nullptr);
	EXPECT_EQ(Translucent->GetBlendMode(), BLEND_Translucent);
	EXPECT_TRUE(Translucent->IsTwoSided());
}

TEST_F(ManageMaterialTest, BadRequestsFailWithTheirCodes)
{
	UMaterialInstanceConstant* Instance = MakeAsset<UMaterialInstanceConstant>(TEXT("MI_Settings"));
	// The instance gets a real parent, so its rejection comes from being an instance and not from
	// lacking a base material.
	Instance->SetParentEditorOnly(MakeAsset<UMaterial>(TEXT("M_Settings")));
	struct FCase
	{
		const TCHAR* Body;
		const TCHAR* Code;
		const TCHAR* Message;
		const char* Why;
	};
	const FCase Cases[] = {
		{TEXT("\"M_Settings\""), TEXT("INVALID_JSON"), TEXT("Request body must be valid JSON"), "not an object"},
		{TEXT(R"({"two_sided":true})"), TEXT("MISSING_FIELD"), TEXT("'material' is required"), "no material"},
		{TEXT(R"({"material":"","two_sided":true})"), TEXT("MISSING_FIELD"), TEXT("'material' is required"), "an empty material"},
		{TEXT(R"({"material":"/Game/Tests/MI_Settings","two_sided":true})"), TEXT("MATERIAL_NOT_FOUND"),
			TEXT("Base material not found (instances inherit settings): /Game/Tests/MI_Settings"), "an instance inherits its settings"},
		{TEXT(R"({"material":"M_Nowhere"})"), TEXT("MATERIAL_NOT_FOUND"), TEXT("Base material not found (instances inherit settings): M_Nowhere"), "nothing there"},
	};
	// Taken after both assets exist, so only the failing requests could lengthen the queue.
	const int32 UndoSteps = GEditor->Trans->GetQueueLength();
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		const TSharedPtr<FJsonObject> Envelope = Post("/api/v1/manage_material", Case.Body);
		EXPECT_FALSE(Envelope->GetBoolField(TEXT("success")));
		const TSharedPtr<FJsonObject> Error = Envelope->GetObjectField(TEXT("error"));
		EXPECT_EQ(Error->GetStringField(TEXT("error_code")), Case.Code);
		EXPECT_EQ(Error->GetStringField(TEXT("message")), Case.Message);
	}
	EXPECT_EQ(GEditor->Trans->GetQueueLength(), UndoSteps) << "no undo step";
	// Index 3 is the MI_Settings row; a row inserted above it would silently move this check to
	// another request. For an instance the suggestions field must be present but empty.
	EXPECT_TRUE(Post("/api/v1/manage_material", Cases[3].Body)->GetObjectField(TEXT("error"))->GetArrayField(TEXT("suggestions")).IsEmpty());
}

TEST_F(ManageMaterialTest, AMaterialOpenInTheMaterialEditorIsChangedThroughItsWorkingCopy)
{
	UMaterial* Material = MakeAsset<UMaterial>(TEXT("M_Open"));
	UAssetEditorSubsystem* Subsystem = GEditor->GetEditorSubsystem<UAssetEditorSubsystem>();
	ASSERT_TRUE(Subsystem->OpenEditorForAsset(Material));
	// The cast is unchecked and relies on the editor of a UMaterial being an FMaterialEditor.
	// Passing false looks the editor up without bringing it to the front.
	FMaterialEditor* Editor = static_cast<FMaterialEditor*>(Subsystem->FindEditorForAsset(Material, false));
	ASSERT_NE(Editor, nullptr);
	UMaterial* Working = Cast<UMaterial>(Editor->GetMaterialInterface());
	// The later checks compare the copy with the asset, so they would prove nothing if both were
	// one object.
	ASSERT_NE(Working, Material);
	// Read after the editor has opened, so any step made by opening it is not counted as the
	// tool's.
	const int32 UndoSteps = GEditor->Trans->GetQueueLength();

	const FString Reply = CallDirect(&FOrlixAIModule::HandleManageMaterial, TEXT(R"({"material":"M_Open","blend_mode":"Additive","two_sided":true})"));
	const TSharedPtr<FJsonObject> Data = ParseObject(Reply)->GetObjectField(TEXT("data"));
	EXPECT_EQ(Data->GetStringField(TEXT("material")), Material->GetPathName()) << "the asset's path, not the copy's";
	EXPECT_EQ(Settings(Data), TEXT("BLEND_Additive MSM_DefaultLit MD_Surface two-sided"));
	EXPECT_EQ(Working->GetBlendMode(), BLEND_Additive);
	EXPECT_TRUE(Working->IsTwoSided());
	EXPECT_EQ(Material->GetBlendMode(), BLEND_Opaque) << "the asset is as it was";
	EXPECT_FALSE(Material->IsTwoSided());
	EXPECT_NE(Working->GetMaterialResource(GMaxRHIFeatureLevel), nullptr) << "the working copy was recompiled";
	// Array equality also checks order and count: the graph change comes first, then the previews,
	// then the external change notice, each once for a request that set two values.
	EXPECT_EQ(Editor->GetReceivedNotifications(),
		(TArray<FName>{TEXT("UpdateMaterialAfterGraphChange"), TEXT("ForceRefreshExpressionPreviews"), TEXT("NotifyExternalMaterialChange")}));

	EXPECT_EQ(GEditor->Trans->GetQueueLength(), UndoSteps + 1);
	EXPECT_EQ(NewestUndoTitle(), TEXT("Edit Material Settings"));
	// Asserted because the checks below read the copy as it stands after the undo.
	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_EQ(Working->GetBlendMode(), BLEND_Opaque) << "one undo step takes the change back";
	EXPECT_FALSE(Working->IsTwoSided());
}
