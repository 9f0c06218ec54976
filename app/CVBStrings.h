// The shell's shared texts as resource strings, in their order of declaration. The language set-up rewrites each
// of them once at start-up (translated, filtered and settled); pages that show one of these texts load it through
// its record here. Texts in resources/strings.rc.
#pragma once

#include <span>

#include "AppStrings.h"

namespace app::CVBStrings {

inline constexpr rt::TResStringRec SAppNameImages{&rt::HInstance, 4500};
inline constexpr rt::TResStringRec SAppNameImageGrabber{&rt::HInstance, 4501};
inline constexpr rt::TResStringRec SSelectTracksToBeCopiedToISOImage{&rt::HInstance, 4502};
inline constexpr rt::TResStringRec SBuild{&rt::HInstance, 4503};
inline constexpr rt::TResStringRec SImageOptions{&rt::HInstance, 4504};
inline constexpr rt::TResStringRec SAppNameImageBuilder{&rt::HInstance, 4505};
inline constexpr rt::TResStringRec SSelectFilesFoldersForBuildingISO{&rt::HInstance, 4506};
inline constexpr rt::TResStringRec SProgress{&rt::HInstance, 4507};
inline constexpr rt::TResStringRec SEraseDisc{&rt::HInstance, 4508};
inline constexpr rt::TResStringRec SAppNameDiscEraser{&rt::HInstance, 4509};
inline constexpr rt::TResStringRec SSelectMediaForErasing{&rt::HInstance, 4510};
inline constexpr rt::TResStringRec SBurn{&rt::HInstance, 4511};
inline constexpr rt::TResStringRec SAppNameImageBurner{&rt::HInstance, 4512};
inline constexpr rt::TResStringRec SSelectImageAndDestinationMediaFor{&rt::HInstance, 4513};
inline constexpr rt::TResStringRec SAppNameCDDVDBDBurner{&rt::HInstance, 4514};
inline constexpr rt::TResStringRec SSelectFilesFoldersForBurningAnd{&rt::HInstance, 4515};
inline constexpr rt::TResStringRec SAppNameIsSearchingForCDDVDBD{&rt::HInstance, 4517};
inline constexpr rt::TResStringRec SNoBurnerOrMediaAvailable{&rt::HInstance, 4518};
inline constexpr rt::TResStringRec SDriveWasRefreshedButSessionIs{&rt::HInstance, 4519};
inline constexpr rt::TResStringRec SAdding{&rt::HInstance, 4520};
inline constexpr rt::TResStringRec SRemoving{&rt::HInstance, 4521};
inline constexpr rt::TResStringRec SFile{&rt::HInstance, 4522};
inline constexpr rt::TResStringRec SAlreadyExistsInBurningList{&rt::HInstance, 4523};
inline constexpr rt::TResStringRec SFolder{&rt::HInstance, 4524};
inline constexpr rt::TResStringRec SDoYouWantToDeleteSelectedItems{&rt::HInstance, 4525};
inline constexpr rt::TResStringRec SDoYouWantToRemoveAllItems{&rt::HInstance, 4526};
inline constexpr rt::TResStringRec SPreparingFilesToAddEllipsis{&rt::HInstance, 4527};
inline constexpr rt::TResStringRec SNoMediaInserted{&rt::HInstance, 4528};
inline constexpr rt::TResStringRec SNoRewritableMediaInserted{&rt::HInstance, 4529};
inline constexpr rt::TResStringRec SMediaNotWriteable{&rt::HInstance, 4530};
inline constexpr rt::TResStringRec SCancel{&rt::HInstance, 4531};
inline constexpr rt::TResStringRec S0PercentCompleted{&rt::HInstance, 4532};
inline constexpr rt::TResStringRec SImageGrabbingStarted{&rt::HInstance, 4533};
inline constexpr rt::TResStringRec SGrabbing{&rt::HInstance, 4534};
inline constexpr rt::TResStringRec SDiscErasingStarted{&rt::HInstance, 4535};
inline constexpr rt::TResStringRec SImageBurningStarted{&rt::HInstance, 4536};
inline constexpr rt::TResStringRec SThereWasAnErrorWhileWritingTo{&rt::HInstance, 4537};
inline constexpr rt::TResStringRec S100PercentCompleted{&rt::HInstance, 4538};
inline constexpr rt::TResStringRec SImageGrabbingFinished{&rt::HInstance, 4539};
inline constexpr rt::TResStringRec SDiscErasingFinished{&rt::HInstance, 4540};
inline constexpr rt::TResStringRec SImageBurningFinished{&rt::HInstance, 4541};
inline constexpr rt::TResStringRec SGrabbingSuccessfullyFinished{&rt::HInstance, 4542};
inline constexpr rt::TResStringRec SErasingSuccessfullyFinished{&rt::HInstance, 4543};
inline constexpr rt::TResStringRec SImageBurningSuccessfullyFinished{&rt::HInstance, 4544};
inline constexpr rt::TResStringRec SCannotWriteWithSelectedDriveOr{&rt::HInstance, 4545};
inline constexpr rt::TResStringRec SCDDVDBDErasingStarted{&rt::HInstance, 4546};
inline constexpr rt::TResStringRec SCDDVDBDBurningStarted{&rt::HInstance, 4547};
inline constexpr rt::TResStringRec SImageBuildingStarted{&rt::HInstance, 4548};
inline constexpr rt::TResStringRec SCDDVDBDErasingFinished{&rt::HInstance, 4549};
inline constexpr rt::TResStringRec SCDDVDBDBurningFinished{&rt::HInstance, 4550};
inline constexpr rt::TResStringRec SImageBuildingFinished{&rt::HInstance, 4551};
inline constexpr rt::TResStringRec SCDDVDBDBurningSuccessfully{&rt::HInstance, 4552};
inline constexpr rt::TResStringRec SImageBuildingSuccessfullyFinished{&rt::HInstance, 4553};
inline constexpr rt::TResStringRec SPercentCompleted{&rt::HInstance, 4554};
inline constexpr rt::TResStringRec SDoYouWantToCancelCurrentOperation{&rt::HInstance, 4555};
inline constexpr rt::TResStringRec SAllTracks{&rt::HInstance, 4556};
inline constexpr rt::TResStringRec SISOImagesIso{&rt::HInstance, 4558};
inline constexpr rt::TResStringRec SAppNameCDDVDBDDataBurner{&rt::HInstance, 4559};
inline constexpr rt::TResStringRec SBack{&rt::HInstance, 4560};
inline constexpr rt::TResStringRec SBurn2{&rt::HInstance, 4561};
inline constexpr rt::TResStringRec SCancel2{&rt::HInstance, 4562};
inline constexpr rt::TResStringRec SSize{&rt::HInstance, 4563};
inline constexpr rt::TResStringRec SFiles{&rt::HInstance, 4564};
inline constexpr rt::TResStringRec SFolders{&rt::HInstance, 4565};
inline constexpr rt::TResStringRec SFree{&rt::HInstance, 4566};
inline constexpr rt::TResStringRec SSelectFilesAndOrFolders{&rt::HInstance, 4567};
inline constexpr rt::TResStringRec SBurningOptions{&rt::HInstance, 4568};
inline constexpr rt::TResStringRec SDrive{&rt::HInstance, 4569};
inline constexpr rt::TResStringRec SSpeed{&rt::HInstance, 4570};
inline constexpr rt::TResStringRec SDiscLabel{&rt::HInstance, 4571};
inline constexpr rt::TResStringRec SRefresh{&rt::HInstance, 4572};
inline constexpr rt::TResStringRec SNEW{&rt::HInstance, 4573};
inline constexpr rt::TResStringRec SUseLastSession{&rt::HInstance, 4574};
inline constexpr rt::TResStringRec SCreateMultiSessionDisc{&rt::HInstance, 4575};
inline constexpr rt::TResStringRec SEraseDiscBeforeWriting{&rt::HInstance, 4576};
inline constexpr rt::TResStringRec SBootOptions{&rt::HInstance, 4577};
inline constexpr rt::TResStringRec SBootImage{&rt::HInstance, 4578};
inline constexpr rt::TResStringRec SCreateBootableDisc{&rt::HInstance, 4579};
inline constexpr rt::TResStringRec SAddFilesEllipsis{&rt::HInstance, 4580};
inline constexpr rt::TResStringRec SAddFoldersEllipsis{&rt::HInstance, 4581};
inline constexpr rt::TResStringRec SRemove{&rt::HInstance, 4582};
inline constexpr rt::TResStringRec SImageFile{&rt::HInstance, 4583};
inline constexpr rt::TResStringRec SDiscLabel2{&rt::HInstance, 4584};
inline constexpr rt::TResStringRec SRemoveAll{&rt::HInstance, 4585};
inline constexpr rt::TResStringRec SBufferStatus{&rt::HInstance, 4586};
inline constexpr rt::TResStringRec SWriteProgress{&rt::HInstance, 4587};
inline constexpr rt::TResStringRec SInformation{&rt::HInstance, 4588};
inline constexpr rt::TResStringRec STime{&rt::HInstance, 4589};
inline constexpr rt::TResStringRec SDrives{&rt::HInstance, 4590};
inline constexpr rt::TResStringRec SDestinationFolder{&rt::HInstance, 4591};
inline constexpr rt::TResStringRec SSelectTrack{&rt::HInstance, 4592};
inline constexpr rt::TResStringRec SDestinationFileName{&rt::HInstance, 4593};
inline constexpr rt::TResStringRec SImageFilename{&rt::HInstance, 4594};
inline constexpr rt::TResStringRec SSpeed2{&rt::HInstance, 4595};
inline constexpr rt::TResStringRec SFullDiscErase{&rt::HInstance, 4596};
inline constexpr rt::TResStringRec SAllFiles{&rt::HInstance, 4597};
inline constexpr rt::TResStringRec SImageFilesImgImgAllFiles{&rt::HInstance, 4598};
inline constexpr rt::TResStringRec SISOImagesIso2{&rt::HInstance, 4599};
inline constexpr rt::TResStringRec SAddFoldersEllipsis2{&rt::HInstance, 4600};
inline constexpr rt::TResStringRec SAddFilesEllipsis2{&rt::HInstance, 4601};
inline constexpr rt::TResStringRec SNewFolderEllipsis{&rt::HInstance, 4602};
inline constexpr rt::TResStringRec SRename{&rt::HInstance, 4603};
inline constexpr rt::TResStringRec SRemove2{&rt::HInstance, 4604};
inline constexpr rt::TResStringRec SRemoveAll2{&rt::HInstance, 4605};
inline constexpr rt::TResStringRec SGrab{&rt::HInstance, 4606};
inline constexpr rt::TResStringRec SEraseProgress{&rt::HInstance, 4607};
inline constexpr rt::TResStringRec SPleaseSelectSomeFilesFolders{&rt::HInstance, 4608};
inline constexpr rt::TResStringRec SBuilding{&rt::HInstance, 4609};
inline constexpr rt::TResStringRec SCreatingISOImageFile{&rt::HInstance, 4610};
inline constexpr rt::TResStringRec SVerifyFilesAfterBurning{&rt::HInstance, 4611};
inline constexpr rt::TResStringRec SVerifyProgress{&rt::HInstance, 4612};
inline constexpr rt::TResStringRec SAnErrorWhileVerifyingDataWas{&rt::HInstance, 4613};
inline constexpr rt::TResStringRec SBurningSelectedFiles{&rt::HInstance, 4614};
inline constexpr rt::TResStringRec SGrabbingToISOImage{&rt::HInstance, 4615};
inline constexpr rt::TResStringRec SFilenameTooLongPleaseShortenYour{&rt::HInstance, 4616};
inline constexpr rt::TResStringRec SBurningSelectedImage{&rt::HInstance, 4617};
inline constexpr rt::TResStringRec SGrabbingSelectedTrackS{&rt::HInstance, 4618};
inline constexpr rt::TResStringRec SAppNameCDDVDBDTools{&rt::HInstance, 4619};
inline constexpr rt::TResStringRec SPleaseSelectToolYouWantToUse{&rt::HInstance, 4620};
inline constexpr rt::TResStringRec SLoadDiskBackOnFinishIfPossible{&rt::HInstance, 4621};
inline constexpr rt::TResStringRec SAppNameCopyDiscToDisc{&rt::HInstance, 4622};
inline constexpr rt::TResStringRec SSelectSourceAndDestinationDrive{&rt::HInstance, 4623};
inline constexpr rt::TResStringRec SCopy{&rt::HInstance, 4624};
inline constexpr rt::TResStringRec SDiscCopyStarted{&rt::HInstance, 4625};
inline constexpr rt::TResStringRec SAppNameVirtualDriveDriversAreNot{&rt::HInstance, 4626};
inline constexpr rt::TResStringRec SCurrentCompilationWillBeLost{&rt::HInstance, 4627};
inline constexpr rt::TResStringRec SBurnFilesToDisc{&rt::HInstance, 4628};
inline constexpr rt::TResStringRec SBurnImageIso{&rt::HInstance, 4629};
inline constexpr rt::TResStringRec SCopyDiscToEllipsis{&rt::HInstance, 4630};
inline constexpr rt::TResStringRec SEraseDisc2{&rt::HInstance, 4631};
inline constexpr rt::TResStringRec SNewDiscImageIso{&rt::HInstance, 4632};
inline constexpr rt::TResStringRec SPleaseSelectBootImageFilename{&rt::HInstance, 4633};
inline constexpr rt::TResStringRec SInvalidBootImageFile{&rt::HInstance, 4634};
inline constexpr rt::TResStringRec SPleaseInsertDestinationMedia{&rt::HInstance, 4635};
inline constexpr rt::TResStringRec SDrivesScanningEllipsis{&rt::HInstance, 4636};
inline constexpr rt::TResStringRec SWaitPlease{&rt::HInstance, 4637};
inline constexpr rt::TResStringRec SEllipsisImageIso{&rt::HInstance, 4638};
inline constexpr rt::TResStringRec SFileSystem{&rt::HInstance, 4639};
inline constexpr rt::TResStringRec SISOJolietANSI{&rt::HInstance, 4640};
inline constexpr rt::TResStringRec SUDFUnicode{&rt::HInstance, 4641};
inline constexpr rt::TResStringRec SGeneral{&rt::HInstance, 4642};
inline constexpr rt::TResStringRec SBurningSupportVia{&rt::HInstance, 4643};
inline constexpr rt::TResStringRec SDefaultFileSystem{&rt::HInstance, 4644};
inline constexpr rt::TResStringRec SSectorsToLoad{&rt::HInstance, 4645};
inline constexpr rt::TResStringRec SBootImageType{&rt::HInstance, 4646};
inline constexpr rt::TResStringRec SEllipsisDisc{&rt::HInstance, 4647};
inline constexpr rt::TResStringRec SFloppy120M{&rt::HInstance, 4648};
inline constexpr rt::TResStringRec SFloppy144M{&rt::HInstance, 4649};
inline constexpr rt::TResStringRec SFloppy288M{&rt::HInstance, 4650};
inline constexpr rt::TResStringRec SHardDisk{&rt::HInstance, 4651};
inline constexpr rt::TResStringRec SCustom{&rt::HInstance, 4652};

// Every record above and the shell's "&Close", "Select image filename", "&Help", "&Virtual Drive" and "Options" (see
// AppStrings.h), in their order of declaration.
std::span<const rt::TResStringRec* const> RewriteList();

}  // namespace app::CVBStrings
