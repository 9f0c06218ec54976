// The shell's shared texts as resource strings, in their order of declaration. The language set-up rewrites each
// of them once at start-up (translated, filtered and settled); pages that show one of these texts load it through
// its record here. The records are plain writable variables for that rewrite: never constants, which the compiler
// may place in read-only memory or fold into the code that reads them. Texts in resources/strings.rc.
#pragma once

#include <span>

#include "AppStrings.h"

namespace app::CVBStrings {

// These records take their ids as plain numbers rather than enumerators. They run from 4500 to
// 4652, above every group in AppStrings.h. Like those records, each pairs &rt::HInstance with its
// id, so rt::LoadResString reads them the same way. The main sequence passes RewriteList to the
// language set-up before it creates the application object or any form, so every page reads these
// records after the rewrite.
inline constinit rt::TResStringRec SAppNameImages{&rt::HInstance, 4500};
inline constinit rt::TResStringRec SAppNameImageGrabber{&rt::HInstance, 4501};
inline constinit rt::TResStringRec SSelectTracksToBeCopiedToISOImage{&rt::HInstance, 4502};
inline constinit rt::TResStringRec SBuild{&rt::HInstance, 4503};
inline constinit rt::TResStringRec SImageOptions{&rt::HInstance, 4504};
inline constinit rt::TResStringRec SAppNameImageBuilder{&rt::HInstance, 4505};
inline constinit rt::TResStringRec SSelectFilesFoldersForBuildingISO{&rt::HInstance, 4506};
inline constinit rt::TResStringRec SProgress{&rt::HInstance, 4507};
inline constinit rt::TResStringRec SEraseDisc{&rt::HInstance, 4508};
inline constinit rt::TResStringRec SAppNameDiscEraser{&rt::HInstance, 4509};
inline constinit rt::TResStringRec SSelectMediaForErasing{&rt::HInstance, 4510};
inline constinit rt::TResStringRec SBurn{&rt::HInstance, 4511};
inline constinit rt::TResStringRec SAppNameImageBurner{&rt::HInstance, 4512};
inline constinit rt::TResStringRec SSelectImageAndDestinationMediaFor{&rt::HInstance, 4513};
inline constinit rt::TResStringRec SAppNameCDDVDBDBurner{&rt::HInstance, 4514};
inline constinit rt::TResStringRec SSelectFilesFoldersForBurningAnd{&rt::HInstance, 4515};
// The id 4516 belongs to no record here: this record follows 4515 with 4517.
inline constinit rt::TResStringRec SAppNameIsSearchingForCDDVDBD{&rt::HInstance, 4517};
inline constinit rt::TResStringRec SNoBurnerOrMediaAvailable{&rt::HInstance, 4518};
inline constinit rt::TResStringRec SDriveWasRefreshedButSessionIs{&rt::HInstance, 4519};
inline constinit rt::TResStringRec SAdding{&rt::HInstance, 4520};
inline constinit rt::TResStringRec SRemoving{&rt::HInstance, 4521};
inline constinit rt::TResStringRec SFile{&rt::HInstance, 4522};
inline constinit rt::TResStringRec SAlreadyExistsInBurningList{&rt::HInstance, 4523};
inline constinit rt::TResStringRec SFolder{&rt::HInstance, 4524};
inline constinit rt::TResStringRec SDoYouWantToDeleteSelectedItems{&rt::HInstance, 4525};
inline constinit rt::TResStringRec SDoYouWantToRemoveAllItems{&rt::HInstance, 4526};
inline constinit rt::TResStringRec SPreparingFilesToAddEllipsis{&rt::HInstance, 4527};
inline constinit rt::TResStringRec SNoMediaInserted{&rt::HInstance, 4528};
inline constinit rt::TResStringRec SNoRewritableMediaInserted{&rt::HInstance, 4529};
inline constinit rt::TResStringRec SMediaNotWriteable{&rt::HInstance, 4530};
inline constinit rt::TResStringRec SCancel{&rt::HInstance, 4531};
// S0PercentCompleted, S100PercentCompleted and SPercentCompleted are three separate records with
// ids 4532, 4538 and 4554.
inline constinit rt::TResStringRec S0PercentCompleted{&rt::HInstance, 4532};
inline constinit rt::TResStringRec SImageGrabbingStarted{&rt::HInstance, 4533};
inline constinit rt::TResStringRec SGrabbing{&rt::HInstance, 4534};
inline constinit rt::TResStringRec SDiscErasingStarted{&rt::HInstance, 4535};
inline constinit rt::TResStringRec SImageBurningStarted{&rt::HInstance, 4536};
inline constinit rt::TResStringRec SThereWasAnErrorWhileWritingTo{&rt::HInstance, 4537};
inline constinit rt::TResStringRec S100PercentCompleted{&rt::HInstance, 4538};
inline constinit rt::TResStringRec SImageGrabbingFinished{&rt::HInstance, 4539};
inline constinit rt::TResStringRec SDiscErasingFinished{&rt::HInstance, 4540};
inline constinit rt::TResStringRec SImageBurningFinished{&rt::HInstance, 4541};
inline constinit rt::TResStringRec SGrabbingSuccessfullyFinished{&rt::HInstance, 4542};
inline constinit rt::TResStringRec SErasingSuccessfullyFinished{&rt::HInstance, 4543};
inline constinit rt::TResStringRec SImageBurningSuccessfullyFinished{&rt::HInstance, 4544};
inline constinit rt::TResStringRec SCannotWriteWithSelectedDriveOr{&rt::HInstance, 4545};
inline constinit rt::TResStringRec SCDDVDBDErasingStarted{&rt::HInstance, 4546};
inline constinit rt::TResStringRec SCDDVDBDBurningStarted{&rt::HInstance, 4547};
inline constinit rt::TResStringRec SImageBuildingStarted{&rt::HInstance, 4548};
inline constinit rt::TResStringRec SCDDVDBDErasingFinished{&rt::HInstance, 4549};
inline constinit rt::TResStringRec SCDDVDBDBurningFinished{&rt::HInstance, 4550};
inline constinit rt::TResStringRec SImageBuildingFinished{&rt::HInstance, 4551};
inline constinit rt::TResStringRec SCDDVDBDBurningSuccessfully{&rt::HInstance, 4552};
inline constinit rt::TResStringRec SImageBuildingSuccessfullyFinished{&rt::HInstance, 4553};
inline constinit rt::TResStringRec SPercentCompleted{&rt::HInstance, 4554};
inline constinit rt::TResStringRec SDoYouWantToCancelCurrentOperation{&rt::HInstance, 4555};
inline constinit rt::TResStringRec SAllTracks{&rt::HInstance, 4556};
// The id 4557 belongs to no record here: this record follows SAllTracks at 4556 with 4558.
inline constinit rt::TResStringRec SISOImagesIso{&rt::HInstance, 4558};
inline constinit rt::TResStringRec SAppNameCDDVDBDDataBurner{&rt::HInstance, 4559};
inline constinit rt::TResStringRec SBack{&rt::HInstance, 4560};
// The records ending in "2" have ids of their own, apart from their namesakes: SBurn is 4511 and
// SBurn2 is 4561, SCancel is 4531 and SCancel2 is 4562. The resource table and the start-up
// rewrite therefore treat each one on its own.
inline constinit rt::TResStringRec SBurn2{&rt::HInstance, 4561};
inline constinit rt::TResStringRec SCancel2{&rt::HInstance, 4562};
inline constinit rt::TResStringRec SSize{&rt::HInstance, 4563};
inline constinit rt::TResStringRec SFiles{&rt::HInstance, 4564};
inline constinit rt::TResStringRec SFolders{&rt::HInstance, 4565};
inline constinit rt::TResStringRec SFree{&rt::HInstance, 4566};
inline constinit rt::TResStringRec SSelectFilesAndOrFolders{&rt::HInstance, 4567};
inline constinit rt::TResStringRec SBurningOptions{&rt::HInstance, 4568};
inline constinit rt::TResStringRec SDrive{&rt::HInstance, 4569};
inline constinit rt::TResStringRec SSpeed{&rt::HInstance, 4570};
inline constinit rt::TResStringRec SDiscLabel{&rt::HInstance, 4571};
inline constinit rt::TResStringRec SRefresh{&rt::HInstance, 4572};
inline constinit rt::TResStringRec SNEW{&rt::HInstance, 4573};
inline constinit rt::TResStringRec SUseLastSession{&rt::HInstance, 4574};
inline constinit rt::TResStringRec SCreateMultiSessionDisc{&rt::HInstance, 4575};
inline constinit rt::TResStringRec SEraseDiscBeforeWriting{&rt::HInstance, 4576};
inline constinit rt::TResStringRec SBootOptions{&rt::HInstance, 4577};
inline constinit rt::TResStringRec SBootImage{&rt::HInstance, 4578};
inline constinit rt::TResStringRec SCreateBootableDisc{&rt::HInstance, 4579};
inline constinit rt::TResStringRec SAddFilesEllipsis{&rt::HInstance, 4580};
inline constinit rt::TResStringRec SAddFoldersEllipsis{&rt::HInstance, 4581};
inline constinit rt::TResStringRec SRemove{&rt::HInstance, 4582};
inline constinit rt::TResStringRec SImageFile{&rt::HInstance, 4583};
inline constinit rt::TResStringRec SDiscLabel2{&rt::HInstance, 4584};
inline constinit rt::TResStringRec SRemoveAll{&rt::HInstance, 4585};
inline constinit rt::TResStringRec SBufferStatus{&rt::HInstance, 4586};
inline constinit rt::TResStringRec SWriteProgress{&rt::HInstance, 4587};
inline constinit rt::TResStringRec SInformation{&rt::HInstance, 4588};
inline constinit rt::TResStringRec STime{&rt::HInstance, 4589};
inline constinit rt::TResStringRec SDrives{&rt::HInstance, 4590};
inline constinit rt::TResStringRec SDestinationFolder{&rt::HInstance, 4591};
inline constinit rt::TResStringRec SSelectTrack{&rt::HInstance, 4592};
inline constinit rt::TResStringRec SDestinationFileName{&rt::HInstance, 4593};
inline constinit rt::TResStringRec SImageFilename{&rt::HInstance, 4594};
inline constinit rt::TResStringRec SSpeed2{&rt::HInstance, 4595};
inline constinit rt::TResStringRec SFullDiscErase{&rt::HInstance, 4596};
inline constinit rt::TResStringRec SAllFiles{&rt::HInstance, 4597};
inline constinit rt::TResStringRec SImageFilesImgImgAllFiles{&rt::HInstance, 4598};
inline constinit rt::TResStringRec SISOImagesIso2{&rt::HInstance, 4599};
// SAddFoldersEllipsis2 and SAddFilesEllipsis2 come in the opposite order to SAddFilesEllipsis
// (4580) and SAddFoldersEllipsis (4581). Code that picks a record by id must follow the numbers,
// not the order of the names.
inline constinit rt::TResStringRec SAddFoldersEllipsis2{&rt::HInstance, 4600};
inline constinit rt::TResStringRec SAddFilesEllipsis2{&rt::HInstance, 4601};
inline constinit rt::TResStringRec SNewFolderEllipsis{&rt::HInstance, 4602};
inline constinit rt::TResStringRec SRename{&rt::HInstance, 4603};
inline constinit rt::TResStringRec SRemove2{&rt::HInstance, 4604};
inline constinit rt::TResStringRec SRemoveAll2{&rt::HInstance, 4605};
inline constinit rt::TResStringRec SGrab{&rt::HInstance, 4606};
inline constinit rt::TResStringRec SEraseProgress{&rt::HInstance, 4607};
inline constinit rt::TResStringRec SPleaseSelectSomeFilesFolders{&rt::HInstance, 4608};
inline constinit rt::TResStringRec SBuilding{&rt::HInstance, 4609};
inline constinit rt::TResStringRec SCreatingISOImageFile{&rt::HInstance, 4610};
inline constinit rt::TResStringRec SVerifyFilesAfterBurning{&rt::HInstance, 4611};
inline constinit rt::TResStringRec SVerifyProgress{&rt::HInstance, 4612};
inline constinit rt::TResStringRec SAnErrorWhileVerifyingDataWas{&rt::HInstance, 4613};
inline constinit rt::TResStringRec SBurningSelectedFiles{&rt::HInstance, 4614};
inline constinit rt::TResStringRec SGrabbingToISOImage{&rt::HInstance, 4615};
inline constinit rt::TResStringRec SFilenameTooLongPleaseShortenYour{&rt::HInstance, 4616};
inline constinit rt::TResStringRec SBurningSelectedImage{&rt::HInstance, 4617};
inline constinit rt::TResStringRec SGrabbingSelectedTrackS{&rt::HInstance, 4618};
inline constinit rt::TResStringRec SAppNameCDDVDBDTools{&rt::HInstance, 4619};
inline constinit rt::TResStringRec SPleaseSelectToolYouWantToUse{&rt::HInstance, 4620};
inline constinit rt::TResStringRec SLoadDiskBackOnFinishIfPossible{&rt::HInstance, 4621};
inline constinit rt::TResStringRec SAppNameCopyDiscToDisc{&rt::HInstance, 4622};
inline constinit rt::TResStringRec SSelectSourceAndDestinationDrive{&rt::HInstance, 4623};
inline constinit rt::TResStringRec SCopy{&rt::HInstance, 4624};
inline constinit rt::TResStringRec SDiscCopyStarted{&rt::HInstance, 4625};
inline constinit rt::TResStringRec SAppNameVirtualDriveDriversAreNot{&rt::HInstance, 4626};
inline constinit rt::TResStringRec SCurrentCompilationWillBeLost{&rt::HInstance, 4627};
inline constinit rt::TResStringRec SBurnFilesToDisc{&rt::HInstance, 4628};
inline constinit rt::TResStringRec SBurnImageIso{&rt::HInstance, 4629};
inline constinit rt::TResStringRec SCopyDiscToEllipsis{&rt::HInstance, 4630};
inline constinit rt::TResStringRec SEraseDisc2{&rt::HInstance, 4631};
inline constinit rt::TResStringRec SNewDiscImageIso{&rt::HInstance, 4632};
inline constinit rt::TResStringRec SPleaseSelectBootImageFilename{&rt::HInstance, 4633};
inline constinit rt::TResStringRec SInvalidBootImageFile{&rt::HInstance, 4634};
inline constinit rt::TResStringRec SPleaseInsertDestinationMedia{&rt::HInstance, 4635};
inline constinit rt::TResStringRec SDrivesScanningEllipsis{&rt::HInstance, 4636};
inline constinit rt::TResStringRec SWaitPlease{&rt::HInstance, 4637};
inline constinit rt::TResStringRec SEllipsisImageIso{&rt::HInstance, 4638};
inline constinit rt::TResStringRec SFileSystem{&rt::HInstance, 4639};
inline constinit rt::TResStringRec SISOJolietANSI{&rt::HInstance, 4640};
inline constinit rt::TResStringRec SUDFUnicode{&rt::HInstance, 4641};
inline constinit rt::TResStringRec SGeneral{&rt::HInstance, 4642};
inline constinit rt::TResStringRec SBurningSupportVia{&rt::HInstance, 4643};
inline constinit rt::TResStringRec SDefaultFileSystem{&rt::HInstance, 4644};
inline constinit rt::TResStringRec SSectorsToLoad{&rt::HInstance, 4645};
inline constinit rt::TResStringRec SBootImageType{&rt::HInstance, 4646};
inline constinit rt::TResStringRec SEllipsisDisc{&rt::HInstance, 4647};
inline constinit rt::TResStringRec SFloppy120M{&rt::HInstance, 4648};
inline constinit rt::TResStringRec SFloppy144M{&rt::HInstance, 4649};
inline constinit rt::TResStringRec SFloppy288M{&rt::HInstance, 4650};
inline constinit rt::TResStringRec SHardDisk{&rt::HInstance, 4651};
// The highest id in this header; 4652 is the last record before the span that lists them.
inline constinit rt::TResStringRec SCustom{&rt::HInstance, 4652};

// Every record above and the shell's "&Close", "Select image filename", "&Help", "&Virtual Drive" and "Options" (see
// AppStrings.h), in their order of declaration.
std::span<rt::TResStringRec* const> RewriteList();

}  // namespace app::CVBStrings
