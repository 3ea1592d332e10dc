<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR">
<context>
    <name>AboutDlg</name>
    <message>
        <source>About Sovrek</source>
        <translation>Sovrek 정보</translation>
    </message>
    <message>
        <source>Sovrek Version:</source>
        <translation>Sovrek 버전:</translation>
    </message>
    <message>
        <source>Loader Version  : </source>
        <translation>로더 버전 : </translation>
    </message>
    <message>
        <source>Release Version  : </source>
        <translation>릴리스 버전 : </translation>
    </message>
    <message>
        <source>Set-top box service tool: channel database editor and serial link.</source>
        <translation>셋톱박스 서비스 도구: 채널 데이터베이스 편집과 시리얼 연결.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>확인</translation>
    </message>
</context>
<context>
    <name>CReportDialog</name>
    <message>
        <source>&amp;Copy</source>
        <translation>복사(&amp;C)</translation>
    </message>
</context>
<context>
    <name>CServiceBench</name>
    <message>
        <source>Service Bench</source>
        <translation>서비스 벤치</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>포트</translation>
    </message>
    <message>
        <source>Box</source>
        <translation>셋톱박스</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>진행</translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>속도</translation>
    </message>
    <message>
        <source>Time Left</source>
        <translation>남은 시간</translation>
    </message>
    <message>
        <source>State</source>
        <translation>상태</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>세부 정보</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>기록</translation>
    </message>
    <message>
        <source>Cancel &amp;All</source>
        <translation>모두 취소(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Retry Failed</source>
        <translation>실패한 작업 다시 시도(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>닫기(&amp;C)</translation>
    </message>
    <message>
        <source>Ports</source>
        <translation>포트</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>설명</translation>
    </message>
    <message>
        <source>Driver</source>
        <translation>드라이버</translation>
    </message>
    <message>
        <source>USB ID</source>
        <translation>USB ID</translation>
    </message>
    <message>
        <source>Access</source>
        <translation>접근 권한</translation>
    </message>
    <message>
        <source>Select All &amp;USB Adapters</source>
        <translation>USB 어댑터 모두 선택(&amp;U)</translation>
    </message>
    <message>
        <source>/dev/ttyUSB0, /dev/pts/3, ...</source>
        <translation>예: /dev/ttyUSB0, /dev/pts/3, ...</translation>
    </message>
    <message>
        <source>A&amp;dd Port</source>
        <translation>포트 추가(&amp;D)</translation>
    </message>
    <message>
        <source>Port &amp;name:</source>
        <translation>포트 이름(&amp;N):</translation>
    </message>
    <message>
        <source>Job</source>
        <translation>작업</translation>
    </message>
    <message>
        <source>&amp;Job:</source>
        <translation>작업(&amp;J):</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>찾아보기(&amp;B)...</translation>
    </message>
    <message>
        <source>at a time</source>
        <translation>대씩 동시에</translation>
    </message>
    <message>
        <source>At &amp;most:</source>
        <translation>최대(&amp;M):</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>시작(&amp;S)</translation>
    </message>
    <message>
        <source>ready</source>
        <translation>사용 가능</translation>
    </message>
    <message>
        <source>added by name</source>
        <translation>이름으로 추가함</translation>
    </message>
    <message>
        <source>&amp;Folder:</source>
        <translation>폴더(&amp;F):</translation>
    </message>
    <message>
        <source>&amp;File:</source>
        <translation>파일(&amp;F):</translation>
    </message>
    <message>
        <source>each box&apos;s database is saved there as %1</source>
        <translation>각 셋톱박스의 데이터베이스를 그곳에 %1(으)로 저장합니다</translation>
    </message>
    <message>
        <source>Tick the ports of the boxes first, or add a port by its name.</source>
        <translation>먼저 셋톱박스의 포트를 선택하거나 포트를 이름으로 추가하십시오.</translation>
    </message>
    <message>
        <source>Choose the folder to save each box&apos;s database in.</source>
        <translation>각 셋톱박스의 데이터베이스를 저장할 폴더를 고르십시오.</translation>
    </message>
    <message>
        <source>%1 is not a folder.</source>
        <translation>%1은(는) 폴더가 아닙니다.</translation>
    </message>
    <message>
        <source>Choose the file to send to the boxes.</source>
        <translation>셋톱박스로 보낼 파일을 고르십시오.</translation>
    </message>
    <message>
        <source>%1 is not a file.</source>
        <translation>%1은(는) 파일이 아닙니다.</translation>
    </message>
    <message>
        <source>Do you really start &quot;%1&quot; on 1 box?</source>
        <translation>정말 셋톱박스 1대에서 &quot;%1&quot;을(를) 시작하시겠습니까?</translation>
    </message>
    <message>
        <source>Do you really start &quot;%1&quot; on %2 boxes at once?</source>
        <translation>정말 셋톱박스 %2대에서 &quot;%1&quot;을(를) 동시에 시작하시겠습니까?</translation>
    </message>
    <message>
        <source>No program of the desktop opened %1.</source>
        <translation>데스크톱에서 %1을(를) 여는 프로그램이 없습니다.</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>열기</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>%1 of %2 boxes done</source>
        <translation>셋톱박스 %2대 중 %1대 완료</translation>
    </message>
    <message>
        <source>%1 of %2 boxes succeeded</source>
        <translation>셋톱박스 %2대 중 %1대 성공</translation>
    </message>
    <message>
        <source>%1 (%2): %3</source>
        <translation>%1 (%2): %3</translation>
    </message>
    <message>
        <source>Jobs are still running on the boxes.

Cancel them and close the Service Bench?</source>
        <translation>셋톱박스에서 아직 작업이 진행 중입니다.

작업을 취소하고 서비스 벤치를 닫으시겠습니까?</translation>
    </message>
    <message>
        <source>R&amp;efresh</source>
        <translation>새로 고침(&amp;E)</translation>
    </message>
</context>
<context>
    <name>CellValues</name>
    <message>
        <source>Universal</source>
        <translation>유니버설</translation>
    </message>
    <message>
        <source>Single</source>
        <translation>싱글</translation>
    </message>
    <message>
        <source>OCS</source>
        <translation>OCS</translation>
    </message>
    <message>
        <source>Wideband</source>
        <translation>광대역</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>꺼짐</translation>
    </message>
    <message>
        <source>On</source>
        <translation>켜짐</translation>
    </message>
    <message>
        <source>None</source>
        <translation>없음</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>자동</translation>
    </message>
    <message>
        <source>Vertical</source>
        <translation>수직</translation>
    </message>
    <message>
        <source>Horizon</source>
        <translation>수평</translation>
    </message>
    <message>
        <source>Free</source>
        <translation>무료</translation>
    </message>
    <message>
        <source>CA</source>
        <translation>유료(CA)</translation>
    </message>
    <message>
        <source>Surround</source>
        <translation>서라운드</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>왼쪽</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>오른쪽</translation>
    </message>
    <message>
        <source>TV</source>
        <translation>TV</translation>
    </message>
    <message>
        <source>RADIO</source>
        <translation>라디오</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>잠금 해제</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>잠금</translation>
    </message>
    <message>
        <source>Fav</source>
        <translation>즐겨찾기</translation>
    </message>
    <message>
        <source>Movie</source>
        <translation>영화</translation>
    </message>
    <message>
        <source>News</source>
        <translation>뉴스</translation>
    </message>
    <message>
        <source>Sports</source>
        <translation>스포츠</translation>
    </message>
    <message>
        <source>Music</source>
        <translation>음악</translation>
    </message>
    <message>
        <source>Children</source>
        <translation>어린이</translation>
    </message>
    <message>
        <source>Drama</source>
        <translation>드라마</translation>
    </message>
    <message>
        <source>Family</source>
        <translation>가족</translation>
    </message>
    <message>
        <source>Misc</source>
        <translation>기타</translation>
    </message>
</context>
<context>
    <name>Commands</name>
    <message>
        <source>&amp;Connection to STB</source>
        <translation>STB 연결(&amp;C)</translation>
    </message>
    <message>
        <source>Connect with The STB
Connection</source>
        <translation>STB와 연결합니다
연결</translation>
    </message>
    <message>
        <source>&amp;Set COM Port</source>
        <translation>COM 포트 설정(&amp;S)</translation>
    </message>
    <message>
        <source>COM Port Setup
Set COM Port</source>
        <translation>COM 포트를 설정합니다
COM 포트 설정</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>인쇄(&amp;P)...</translation>
    </message>
    <message>
        <source>Print the list of the current tab
Print</source>
        <translation>현재 탭의 목록을 인쇄합니다
인쇄</translation>
    </message>
    <message>
        <source>Print Pre&amp;view...</source>
        <translation>인쇄 미리 보기(&amp;V)...</translation>
    </message>
    <message>
        <source>Show the pages the list of the current tab prints on
Print Preview</source>
        <translation>현재 탭의 목록이 인쇄될 페이지를 보여 줍니다
인쇄 미리 보기</translation>
    </message>
    <message>
        <source>Export PDF...</source>
        <translation>PDF로 내보내기...</translation>
    </message>
    <message>
        <source>Write the list of the current tab as a PDF file
Export PDF</source>
        <translation>현재 탭의 목록을 PDF 파일로 저장합니다
PDF로 내보내기</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>끝내기(&amp;X)</translation>
    </message>
    <message>
        <source>Quit the application; prompts to save documents
Exit</source>
        <translation>프로그램을 끝냅니다. 저장하지 않은 문서는 저장할지 묻습니다
끝내기</translation>
    </message>
    <message>
        <source>&amp;Download s/w via Main</source>
        <translation>메인으로 S/W 다운로드(&amp;D)</translation>
    </message>
    <message>
        <source>Download Program via Main
Download Program via Main</source>
        <translation>메인 로더로 프로그램을 다운로드합니다
메인으로 프로그램 다운로드</translation>
    </message>
    <message>
        <source>Download s/w via Boot</source>
        <translation>부트로 S/W 다운로드</translation>
    </message>
    <message>
        <source>Download Program via Boot
Download Program via Boot</source>
        <translation>부트 로더로 프로그램을 다운로드합니다
부트로 프로그램 다운로드</translation>
    </message>
    <message>
        <source>&amp;New UDB Data</source>
        <translation>새 UDB 데이터(&amp;N)</translation>
    </message>
    <message>
        <source>Create a new document
New UDB</source>
        <translation>새 문서를 만듭니다
새 UDB</translation>
    </message>
    <message>
        <source>&amp;Open UDB Data...</source>
        <translation>UDB 데이터 열기(&amp;O)...</translation>
    </message>
    <message>
        <source>Open an existing document
Open UDB</source>
        <translation>기존 문서를 엽니다
UDB 열기</translation>
    </message>
    <message>
        <source>&amp;Save UDB Data</source>
        <translation>UDB 데이터 저장(&amp;S)</translation>
    </message>
    <message>
        <source>Save the active document
Save UDB</source>
        <translation>현재 문서를 저장합니다
UDB 저장</translation>
    </message>
    <message>
        <source>Save UDB Data &amp;As...</source>
        <translation>다른 이름으로 UDB 데이터 저장(&amp;A)...</translation>
    </message>
    <message>
        <source>Save the active document with a new name
Save As</source>
        <translation>현재 문서를 새 이름으로 저장합니다
다른 이름으로 저장</translation>
    </message>
    <message>
        <source>&amp;Upload UDB Data</source>
        <translation>UDB 데이터 업로드(&amp;U)</translation>
    </message>
    <message>
        <source>Upload UDB data from the STB
Upload UDB Data</source>
        <translation>STB에서 UDB 데이터를 업로드합니다
UDB 데이터 업로드</translation>
    </message>
    <message>
        <source>&amp;Download UDB Data</source>
        <translation>UDB 데이터 다운로드(&amp;D)</translation>
    </message>
    <message>
        <source>Download UDB data to the STB
Download UDB Data</source>
        <translation>STB로 UDB 데이터를 다운로드합니다
UDB 데이터 다운로드</translation>
    </message>
    <message>
        <source>Chec&amp;k Database</source>
        <translation>데이터베이스 검사(&amp;K)</translation>
    </message>
    <message>
        <source>Find inconsistent, repeated and out-of-range records
Check Database</source>
        <translation>맞지 않거나 중복되었거나 범위를 벗어난 레코드를 찾습니다
데이터베이스 검사</translation>
    </message>
    <message>
        <source>&amp;Restore Box Backup...</source>
        <translation>셋톱박스 백업 복원(&amp;R)...</translation>
    </message>
    <message>
        <source>Write a backup taken before an earlier write back to the STB
Restore Box Backup</source>
        <translation>이전 쓰기 전에 받아 둔 백업을 STB에 다시 씁니다
셋톱박스 백업 복원</translation>
    </message>
    <message>
        <source>&amp;Verify After Writing</source>
        <translation>쓴 뒤 검증(&amp;V)</translation>
    </message>
    <message>
        <source>Read the database back after writing it to the STB and compare
Verify After Writing</source>
        <translation>STB에 데이터베이스를 쓴 뒤 다시 읽어 비교합니다
쓴 뒤 검증</translation>
    </message>
    <message>
        <source>&amp;Create FDB Binary</source>
        <translation>FDB 바이너리 만들기(&amp;C)</translation>
    </message>
    <message>
        <source>Create user data to binary(FDB)</source>
        <translation>사용자 데이터를 바이너리(FDB)로 만듭니다</translation>
    </message>
    <message>
        <source>&amp;Export CSV...</source>
        <translation>CSV 내보내기(&amp;E)...</translation>
    </message>
    <message>
        <source>Write the four lists as CSV files into a folder
Export CSV</source>
        <translation>네 개의 목록을 CSV 파일로 폴더에 저장합니다
CSV 내보내기</translation>
    </message>
    <message>
        <source>&amp;Import CSV...</source>
        <translation>CSV 가져오기(&amp;I)...</translation>
    </message>
    <message>
        <source>Take the cells of CSV files in a folder onto the database
Import CSV</source>
        <translation>폴더에 있는 CSV 파일의 셀 값을 데이터베이스에 반영합니다
CSV 가져오기</translation>
    </message>
    <message>
        <source>Import Sa&amp;tellites...</source>
        <translation>위성 가져오기(&amp;T)...</translation>
    </message>
    <message>
        <source>Add the satellites and transponders of a satellites.xml the database lacks
Import Satellites</source>
        <translation>satellites.xml에서 데이터베이스에 없는 위성과 트랜스폰더를 추가합니다
위성 가져오기</translation>
    </message>
    <message>
        <source>E&amp;xport Satellites...</source>
        <translation>위성 내보내기(&amp;X)...</translation>
    </message>
    <message>
        <source>Write the satellites and transponders as a satellites.xml
Export Satellites</source>
        <translation>위성과 트랜스폰더를 satellites.xml로 저장합니다
위성 내보내기</translation>
    </message>
    <message>
        <source>Compare &amp;With...</source>
        <translation>다른 파일과 비교(&amp;W)...</translation>
    </message>
    <message>
        <source>Show the differences between the open database and another file
Compare With</source>
        <translation>열린 데이터베이스와 다른 파일의 차이를 보여 줍니다
다른 파일과 비교</translation>
    </message>
    <message>
        <source>Compare With &amp;Box</source>
        <translation>셋톱박스와 비교(&amp;B)</translation>
    </message>
    <message>
        <source>Show the differences between the open database and the box&apos;s
Compare With Box</source>
        <translation>열린 데이터베이스와 셋톱박스 데이터베이스의 차이를 보여 줍니다
셋톱박스와 비교</translation>
    </message>
    <message>
        <source>Download &amp;Picture</source>
        <translation>그림 다운로드(&amp;P)</translation>
    </message>
    <message>
        <source>Download UserBackground Image
Download UserBackground Image</source>
        <translation>사용자 배경 이미지를 다운로드합니다
사용자 배경 이미지 다운로드</translation>
    </message>
    <message>
        <source>&amp;MPEG Encode</source>
        <translation>MPEG 인코딩(&amp;M)</translation>
    </message>
    <message>
        <source>&amp;Download CAS Key</source>
        <translation>CAS 키 다운로드(&amp;D)</translation>
    </message>
    <message>
        <source>Dowload CAS Key to the STB
Download CAS Key</source>
        <translation>STB로 CAS 키를 다운로드합니다
CAS 키 다운로드</translation>
    </message>
    <message>
        <source>&amp;Download Neotion Image</source>
        <translation>Neotion 이미지 다운로드(&amp;D)</translation>
    </message>
    <message>
        <source>Download Neotion Image
Download Neotion Image</source>
        <translation>Neotion 이미지를 다운로드합니다
Neotion 이미지 다운로드</translation>
    </message>
    <message>
        <source>&amp;User Guide</source>
        <translation>사용자 안내서(&amp;U)</translation>
    </message>
    <message>
        <source>Show the guide to the technician&apos;s jobs with their steps
User Guide</source>
        <translation>기술자 작업과 그 단계를 설명하는 안내서를 보여 줍니다
사용자 안내서</translation>
    </message>
    <message>
        <source>Open Last Transfer Log</source>
        <translation>마지막 전송 기록 열기</translation>
    </message>
    <message>
        <source>Open the log of the last transfer with the box
Open Last Transfer Log</source>
        <translation>셋톱박스와의 마지막 전송 기록을 엽니다
마지막 전송 기록 열기</translation>
    </message>
    <message>
        <source>Show Logs Folder</source>
        <translation>기록 폴더 보기</translation>
    </message>
    <message>
        <source>Open the folder that keeps the transfer logs
Show Logs Folder</source>
        <translation>전송 기록을 보관하는 폴더를 엽니다
기록 폴더 보기</translation>
    </message>
    <message>
        <source>&amp;Sovrek Infomation...</source>
        <translation>Sovrek 정보(&amp;S)...</translation>
    </message>
    <message>
        <source>Display program information, version number and copyright
About</source>
        <translation>프로그램 정보, 버전 번호와 저작권을 표시합니다
정보</translation>
    </message>
    <message>
        <source>Service &amp;Bench...</source>
        <translation>서비스 벤치(&amp;B)...</translation>
    </message>
    <message>
        <source>Run one job on many boxes at once
Service Bench</source>
        <translation>여러 셋톱박스에서 한 가지 작업을 동시에 실행합니다
서비스 벤치</translation>
    </message>
</context>
<context>
    <name>CompareCommands</name>
    <message>
        <source>Compare With</source>
        <translation>다른 파일과 비교</translation>
    </message>
    <message>
        <source>the box</source>
        <translation>셋톱박스</translation>
    </message>
    <message>
        <source>Take Selected from %1</source>
        <translation>%1에서 선택 항목 가져오기</translation>
    </message>
    <message>
        <source>Take All Only-in-B from %1</source>
        <translation>%1에서 B에만 있는 항목 모두 가져오기</translation>
    </message>
    <message>
        <source>Compare</source>
        <translation>비교</translation>
    </message>
    <message>
        <source>These records of %1 are needed by the taken ones and come along:%2

Take them too?</source>
        <translation>가져오는 레코드에 %1의 다음 레코드가 필요하여 함께 가져옵니다:%2

이 레코드도 가져오시겠습니까?</translation>
    </message>
</context>
<context>
    <name>CompareDock</name>
    <message>
        <source>Compare</source>
        <translation>비교</translation>
    </message>
    <message>
        <source>Differences only</source>
        <translation>차이만 보기</translation>
    </message>
    <message>
        <source>Take Selected</source>
        <translation>선택 항목 가져오기</translation>
    </message>
    <message>
        <source>Take All Only-in-B</source>
        <translation>B에만 있는 항목 모두 가져오기</translation>
    </message>
    <message>
        <source>Difference</source>
        <translation>차이</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>이름</translation>
    </message>
    <message>
        <source>Fields (A -&gt; B)</source>
        <translation>필드 (A -&gt; B)</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>a number of records and their kind of difference</comment>
        <translation>%2 %1</translation>
    </message>
    <message>
        <source>Satellites</source>
        <translation>위성</translation>
    </message>
    <message>
        <source>Transponders</source>
        <translation>트랜스폰더</translation>
    </message>
    <message>
        <source>TV channels</source>
        <translation>TV 채널</translation>
    </message>
    <message>
        <source>Radio channels</source>
        <translation>라디오 채널</translation>
    </message>
    <message>
        <source>Hide moved</source>
        <translation>이동 숨기기</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>System configuration: %1</source>
        <translation>시스템 설정: %1</translation>
    </message>
    <message>
        <source>different</source>
        <translation>다름</translation>
    </message>
    <message>
        <source>Compare with %1: %2</source>
        <translation>%1과(와) 비교: %2</translation>
    </message>
</context>
<context>
    <name>DocumentBase</name>
    <message>
        <source>Untitled</source>
        <translation>제목 없음</translation>
    </message>
    <message>
        <source>Save changes to %1?</source>
        <translation>%1의 변경 내용을 저장하시겠습니까?</translation>
    </message>
</context>
<context>
    <name>DownloadFindings</name>
    <message>
        <source>Check Database has %1 for this database:

%2

Download it to the STB all the same?</source>
        <translation>데이터베이스 검사에서 이 데이터베이스의 문제 %1을(를) 찾았습니다:

%2

그래도 STB로 다운로드하시겠습니까?</translation>
    </message>
    <message>
        <source>1 finding</source>
        <translation>1개</translation>
    </message>
    <message>
        <source>%1 findings</source>
        <translation>%1개</translation>
    </message>
    <message>
        <source>Check Database</source>
        <translation>데이터베이스 검사</translation>
    </message>
    <message>
        <source>Download anyway</source>
        <translation>그래도 다운로드</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
</context>
<context>
    <name>EditCommands</name>
    <message>
        <source>satellite</source>
        <translation>위성</translation>
    </message>
    <message>
        <source>transponder</source>
        <translation>트랜스폰더</translation>
    </message>
    <message>
        <source>TV channel</source>
        <translation>TV 채널</translation>
    </message>
    <message>
        <source>radio channel</source>
        <translation>라디오 채널</translation>
    </message>
    <message>
        <source>satellites</source>
        <translation>위성</translation>
    </message>
    <message>
        <source>transponders</source>
        <translation>트랜스폰더</translation>
    </message>
    <message>
        <source>TV channels</source>
        <translation>TV 채널</translation>
    </message>
    <message>
        <source>radio channels</source>
        <translation>라디오 채널</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>a record: noun and number</comment>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>records: count and noun</comment>
        <translation>%2 %1개</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>실행 취소(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>다시 실행(&amp;R)</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>잘라내기(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>복사(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>붙여넣기(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>삭제(&amp;D)</translation>
    </message>
    <message>
        <source>Dupl&amp;icate</source>
        <translation>복제(&amp;I)</translation>
    </message>
    <message>
        <source>Mo&amp;ve Up</source>
        <translation>위로 이동(&amp;V)</translation>
    </message>
    <message>
        <source>Move Do&amp;wn</source>
        <translation>아래로 이동(&amp;W)</translation>
    </message>
    <message>
        <source>&amp;Move To Position...</source>
        <translation>위치로 이동(&amp;M)...</translation>
    </message>
    <message>
        <source>&amp;Add...</source>
        <translation>추가(&amp;A)...</translation>
    </message>
    <message>
        <source>Apply This &amp;Order</source>
        <translation>이 순서 적용(&amp;O)</translation>
    </message>
    <message>
        <source>Se&amp;lect All</source>
        <translation>모두 선택(&amp;L)</translation>
    </message>
    <message>
        <source>By &amp;Name</source>
        <translation>이름순(&amp;N)</translation>
    </message>
    <message>
        <source>By Transponder &amp;Frequency</source>
        <translation>트랜스폰더 주파수순(&amp;F)</translation>
    </message>
    <message>
        <source>By &amp;Service ID</source>
        <translation>서비스 ID순(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Undo %1</source>
        <translation>%1 실행 취소(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Redo %1</source>
        <translation>%1 다시 실행(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Add Satellite</source>
        <translation>위성 추가(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Add Transponder...</source>
        <translation>트랜스폰더 추가(&amp;A)...</translation>
    </message>
    <message>
        <source>&amp;Sort Channels</source>
        <translation>채널 정렬(&amp;S)</translation>
    </message>
    <message>
        <source>Nothing to change.</source>
        <translation>바꿀 것이 없습니다.</translation>
    </message>
    <message>
        <source>Select the rows to delete.</source>
        <translation>삭제할 행을 선택하십시오.</translation>
    </message>
    <message>
        <source>Delete %1</source>
        <translation>%1 삭제</translation>
    </message>
    <message>
        <source>Transponder %1 is used by %2 %3.

Delete it with its channels?</source>
        <translation>트랜스폰더 %1을(를) %3 %2개가 사용하고 있습니다.

채널과 함께 삭제하시겠습니까?</translation>
    </message>
    <message>
        <source>These %1 transponders are used by %2 %3.

Delete them with their channels?</source>
        <translation>이 트랜스폰더 %1개를 %3 %2개가 사용하고 있습니다.

채널과 함께 삭제하시겠습니까?</translation>
    </message>
    <message>
        <source>channel</source>
        <translation>채널</translation>
    </message>
    <message>
        <source>channels</source>
        <translation>채널</translation>
    </message>
    <message>
        <source>Delete with channels</source>
        <translation>채널과 함께 삭제</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>Delete %1 with %2 %3 and %4 %5?</source>
        <translation>%1을(를) %3 %2개, %5 %4개와 함께 삭제하시겠습니까?</translation>
    </message>
    <message>
        <source>Delete all</source>
        <translation>모두 삭제</translation>
    </message>
    <message>
        <source>Move %1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>up</source>
        <translation>위로 이동</translation>
    </message>
    <message>
        <source>down</source>
        <translation>아래로 이동</translation>
    </message>
    <message>
        <source>Select the rows to move.</source>
        <translation>이동할 행을 선택하십시오.</translation>
    </message>
    <message>
        <source>Move %1 to position (1 - %2):</source>
        <translation>%1을(를) 옮길 위치 (1 - %2):</translation>
    </message>
    <message>
        <source>Move %1 to position %2</source>
        <translation>%1을(를) %2번 위치로 이동</translation>
    </message>
    <message>
        <source>Select the channels to duplicate.</source>
        <translation>복제할 채널을 선택하십시오.</translation>
    </message>
    <message>
        <source>Duplicate %1</source>
        <translation>%1 복제</translation>
    </message>
    <message>
        <source>Add satellite</source>
        <translation>위성 추가</translation>
    </message>
    <message>
        <source>Satellites and transponders are added here; channels are duplicated.</source>
        <translation>여기서는 위성과 트랜스폰더를 추가합니다. 채널은 복제로 만듭니다.</translation>
    </message>
    <message>
        <source>Add a satellite first: a transponder belongs to one.</source>
        <translation>먼저 위성을 추가하십시오. 트랜스폰더는 위성에 속합니다.</translation>
    </message>
    <message>
        <source>Satellite of the new transponder:</source>
        <translation>새 트랜스폰더의 위성:</translation>
    </message>
    <message>
        <source>Add transponder to satellite %1</source>
        <translation>위성 %1에 트랜스폰더 추가</translation>
    </message>
    <message>
        <source>Sort the list by a column first (click its header).</source>
        <translation>먼저 열로 목록을 정렬하십시오 (열 머리글 클릭).</translation>
    </message>
    <message>
        <source>Sort %1 by %2</source>
        <translation>%1을(를) %2순으로 정렬</translation>
    </message>
    <message>
        <source>name</source>
        <translation>이름</translation>
    </message>
    <message>
        <source>transponder frequency</source>
        <translation>트랜스폰더 주파수</translation>
    </message>
    <message>
        <source>service ID</source>
        <translation>서비스 ID</translation>
    </message>
    <message>
        <source>Copied %1.</source>
        <translation>%1을(를) 복사했습니다.</translation>
    </message>
    <message>
        <source>Paste %1 %2</source>
        <translation>%2 %1개 붙여넣기</translation>
    </message>
    <message>
        <source>Move %1</source>
        <translation>%1 이동</translation>
    </message>
    <message>
        <source>&amp;Set %1 on %2 Rows...</source>
        <translation>%2개 행의 %1 설정(&amp;S)...</translation>
    </message>
    <message>
        <source>&amp;Edit %1...</source>
        <translation>%1 편집(&amp;E)...</translation>
    </message>
</context>
<context>
    <name>ExchangeCommands</name>
    <message>
        <source>Satellite lists (*.xml)|*.xml| All files (*.*)|*.*||</source>
        <translation>위성 목록 (*.xml)|*.xml| 모든 파일 (*.*)|*.*||</translation>
    </message>
    <message>
        <source>
(%1 more)</source>
        <translation>
(그 밖에 %1개)</translation>
    </message>
    <message>
        <source>Export CSV</source>
        <translation>CSV 내보내기</translation>
    </message>
    <message>
        <source>Exported the four lists to %1</source>
        <translation>네 개의 목록을 %1에 내보냈습니다</translation>
    </message>
    <message>
        <source>Import CSV</source>
        <translation>CSV 가져오기</translation>
    </message>
    <message>
        <source>Nothing was imported:
</source>
        <translation>아무것도 가져오지 않았습니다:
</translation>
    </message>
    <message>
        <source>Import CSV: nothing to change.</source>
        <translation>CSV 가져오기: 바꿀 것이 없습니다.</translation>
    </message>
    <message>
        <source>Import CSV: %1 records changed.</source>
        <translation>CSV 가져오기: 레코드 %1개를 바꿨습니다.</translation>
    </message>
    <message>
        <source>Import Satellites</source>
        <translation>위성 가져오기</translation>
    </message>
    <message>
        <source>%1 satellites and %2 transponders added, %3 transponders there already, %4 differing, %5 left out.
</source>
        <translation>위성 %1개와 트랜스폰더 %2개 추가, 이미 있는 트랜스폰더 %3개, 다른 트랜스폰더 %4개, 제외 %5개.
</translation>
    </message>
    <message>
        <source>Export Satellites</source>
        <translation>위성 내보내기</translation>
    </message>
    <message>
        <source>Written, except:</source>
        <translation>저장했습니다. 다음은 제외:</translation>
    </message>
    <message>
        <source>Exported the satellites to %1</source>
        <translation>위성을 %1에 내보냈습니다</translation>
    </message>
</context>
<context>
    <name>FindBar</name>
    <message>
        <source>Fin&amp;d :</source>
        <translation>찾기(&amp;D) :</translation>
    </message>
    <message>
        <source>Name or service ID</source>
        <translation>이름 또는 서비스 ID</translation>
    </message>
    <message>
        <source>TV and radio</source>
        <translation>TV와 라디오</translation>
    </message>
    <message>
        <source>Current tab</source>
        <translation>현재 탭</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>다음</translation>
    </message>
    <message>
        <source>Next match (F3)</source>
        <translation>다음 찾기 (F3)</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>이전</translation>
    </message>
    <message>
        <source>Previous match (Shift+F3)</source>
        <translation>이전 찾기 (Shift+F3)</translation>
    </message>
    <message>
        <source>No match</source>
        <translation>일치 없음</translation>
    </message>
    <message>
        <source>Close the find bar (Escape)</source>
        <translation>찾기 표시줄 닫기 (Escape)</translation>
    </message>
</context>
<context>
    <name>FindingsDock</name>
    <message>
        <source>Findings</source>
        <translation>검사 결과</translation>
    </message>
    <message>
        <source>Findings (%1)</source>
        <translation>검사 결과 (%1)</translation>
    </message>
    <message>
        <source>No findings</source>
        <translation>검사 결과 없음</translation>
    </message>
</context>
<context>
    <name>GuideCommands</name>
    <message>
        <source>The user guide was not found. Looked for:
%1</source>
        <translation>사용자 안내서를 찾지 못했습니다. 찾아본 곳:
%1</translation>
    </message>
    <message>
        <source>User Guide</source>
        <translation>사용자 안내서</translation>
    </message>
    <message>
        <source>Sovrek User Guide</source>
        <translation>Sovrek 사용자 안내서</translation>
    </message>
</context>
<context>
    <name>LinkCommands</name>
    <message>
        <source>While connect the STB, we will set standby-mode the STB!    

Do you really connect?</source>
        <translation>STB에 연결하는 동안 STB를 대기 모드로 전환합니다!

정말 연결하시겠습니까?</translation>
    </message>
    <message>
        <source>Connection...</source>
        <translation>연결...</translation>
    </message>
    <message>
        <source>Do you really Download UserDatabase data to the STB?    </source>
        <translation>정말 STB로 사용자 데이터베이스를 다운로드하시겠습니까?</translation>
    </message>
    <message>
        <source>

The box&apos;s database is read first and kept as a backup (about %1 s more).</source>
        <translation>

셋톱박스의 데이터베이스를 먼저 읽어 백업으로 보관합니다 (약 %1초 더 걸림).</translation>
    </message>
    <message>
        <source>
Afterwards it is read back and compared.</source>
        <translation>
쓴 뒤에는 다시 읽어 비교합니다.</translation>
    </message>
    <message>
        <source>Confirm Download UserDatabase the STB</source>
        <translation>STB로 사용자 데이터베이스 다운로드 확인</translation>
    </message>
    <message>
        <source>Keep the box&apos;s system configuration</source>
        <translation>셋톱박스의 시스템 설정 유지</translation>
    </message>
    <message>
        <source>The box&apos;s database is kept in %1</source>
        <translation>셋톱박스의 데이터베이스를 %1에 보관했습니다</translation>
    </message>
    <message>
        <source>%1

Write to the box all the same, without a backup of what it holds?</source>
        <translation>%1

셋톱박스의 현재 내용을 백업하지 않고 그래도 쓰시겠습니까?</translation>
    </message>
    <message>
        <source>Write without backup</source>
        <translation>백업 없이 쓰기</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>The UDB Data transfer error!

%1</source>
        <translation>UDB 데이터 전송 오류!

%1</translation>
    </message>
    <message>
        <source>Verified: the box holds what was written.</source>
        <translation>검증 완료: 셋톱박스에 쓴 내용이 그대로 있습니다.</translation>
    </message>
    <message>
        <source>There is no backup of this box (%1) on %2 in %3.</source>
        <translation>%3에 %2에 연결된 이 셋톱박스(%1)의 백업이 없습니다.</translation>
    </message>
    <message>
        <source>Restore Box Backup</source>
        <translation>셋톱박스 백업 복원</translation>
    </message>
    <message>
        <source>%1   %2 satellites, %3 transponders, %4 TV, %5 radio   data version %6</source>
        <translation>%1   위성 %2, 트랜스폰더 %3, TV %4, 라디오 %5   데이터 버전 %6</translation>
    </message>
    <message>
        <source>none</source>
        <translation>없음</translation>
    </message>
    <message>
        <source>Backups of %1 on %2, newest first. The chosen one is written to the box:</source>
        <translation>%2에 연결된 %1의 백업 (최신순). 선택한 백업을 셋톱박스에 씁니다:</translation>
    </message>
    <message>
        <source>   (port not recorded)</source>
        <translation>   (포트 기록 없음)</translation>
    </message>
    <message>
        <source>The backup is damaged.</source>
        <translation>백업이 손상되었습니다.</translation>
    </message>
    <message>
        <source>Do you really Upload UserDatabase to the STB?    </source>
        <translation>정말 STB에서 사용자 데이터베이스를 업로드하시겠습니까?</translation>
    </message>
    <message>
        <source>Confirm Upload UserDatabase the STB</source>
        <translation>STB에서 사용자 데이터베이스 업로드 확인</translation>
    </message>
    <message>
        <source>FLASH-ROM Image Files (*.hex)|*.hex|All files (*.*)|*.*||</source>
        <translation>플래시 롬 이미지 파일 (*.hex)|*.hex|모든 파일 (*.*)|*.*||</translation>
    </message>
    <message>
        <source>Do you really Download Main Image to the STB?    </source>
        <translation>정말 STB로 메인 이미지를 다운로드하시겠습니까?</translation>
    </message>
    <message>
        <source>Confirm Download Main Image to the STB</source>
        <translation>STB로 메인 이미지 다운로드 확인</translation>
    </message>
    <message>
        <source>Do you really Download CAS Key values to the STB?    </source>
        <translation>정말 STB로 CAS 키 값을 다운로드하시겠습니까?</translation>
    </message>
    <message>
        <source>Confirm Download CAS Key values the STB</source>
        <translation>STB로 CAS 키 값 다운로드 확인</translation>
    </message>
    <message>
        <source>CAS Key Image Files (*.key)|*.key|All files (*.*)|*.*||</source>
        <translation>CAS 키 이미지 파일 (*.key)|*.key|모든 파일 (*.*)|*.*||</translation>
    </message>
    <message>
        <source>Do you really Download NEOTION image to the STB?    </source>
        <translation>정말 STB로 NEOTION 이미지를 다운로드하시겠습니까?</translation>
    </message>
    <message>
        <source>Confirm Download NEOTION image the STB</source>
        <translation>STB로 NEOTION 이미지 다운로드 확인</translation>
    </message>
    <message>
        <source>Neotion Image Files (*.bin)|*.bin||</source>
        <translation>Neotion 이미지 파일 (*.bin)|*.bin||</translation>
    </message>
    <message>
        <source>Tagged Image File Format (*.tif;*.tiff)|*.tif; *.tiff|Truevision Targa (*.tga)|*.tga||</source>
        <translation>TIFF 이미지 (*.tif;*.tiff)|*.tif; *.tiff|Truevision Targa 이미지 (*.tga)|*.tga||</translation>
    </message>
    <message>
        <source>MPEG Encode</source>
        <translation>MPEG 인코딩</translation>
    </message>
    <message>
        <source>Converting the picture to MPEG...</source>
        <translation>그림을 MPEG로 변환하는 중...</translation>
    </message>
    <message>
        <source>Do you really Download user background image(720x576) to the STB?    </source>
        <translation>정말 STB로 사용자 배경 이미지(720x576)를 다운로드하시겠습니까?</translation>
    </message>
    <message>
        <source>Confirm Download user background image the STB</source>
        <translation>STB로 사용자 배경 이미지 다운로드 확인</translation>
    </message>
</context>
<context>
    <name>LinkDlg</name>
    <message>
        <source>Link Dialog</source>
        <translation>연결</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>진행 상황</translation>
    </message>
    <message>
        <source>Do not switch the box off.</source>
        <translation>셋톱박스의 전원을 끄지 마십시오.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>
The transfer log is %1.</source>
        <translation>
전송 기록은 %1입니다.</translation>
    </message>
    <message>
        <source>Waiting Closing Connection...</source>
        <translation>연결을 닫는 중...</translation>
    </message>
    <message>
        <source>The box&apos;s previous database is kept in %1.</source>
        <translation>셋톱박스의 이전 데이터베이스는 %1에 보관되어 있습니다.</translation>
    </message>
</context>
<context>
    <name>ListCtrlEx</name>
    <message>
        <source>Rename %1</source>
        <translation>%1 이름 바꾸기</translation>
    </message>
    <message>
        <source>Edit %1 of %2</source>
        <translation>%2의 %1 편집</translation>
    </message>
    <message>
        <source>Set %1 on %2 rows</source>
        <translation>%2개 행의 %1 설정</translation>
    </message>
    <message>
        <source>Widen the %1 column to edit it.</source>
        <translation>%1 열을 넓혀야 편집할 수 있습니다.</translation>
    </message>
    <message>
        <source>%1 is the record&apos;s number in its table: it changes when records move, not by typing.</source>
        <translation>%1은(는) 표 안에서 레코드의 번호입니다. 입력으로 바꾸지 않고 레코드를 옮기면 바뀝니다.</translation>
    </message>
    <message>
        <source>%1 is the name of the transponder&apos;s satellite: rename the satellite in the satellite list.</source>
        <translation>%1은(는) 트랜스폰더가 속한 위성의 이름입니다. 위성 목록에서 위성 이름을 바꾸십시오.</translation>
    </message>
    <message>
        <source>%1 is the number of the channel&apos;s transponder; this list does not change it.</source>
        <translation>%1은(는) 채널이 속한 트랜스폰더의 번호입니다. 이 목록에서는 바꾸지 않습니다.</translation>
    </message>
    <message>
        <source>%1 is made from the satellite&apos;s band and position; this list does not edit them.</source>
        <translation>%1은(는) 위성의 밴드와 위치로 만들어집니다. 이 목록에서는 그 값을 편집하지 않습니다.</translation>
    </message>
    <message>
        <source>%1 is shown as it is stored; this list does not edit it.</source>
        <translation>%1은(는) 저장된 그대로 표시됩니다. 이 목록에서는 편집하지 않습니다.</translation>
    </message>
    <message>
        <source>%1 is not used while %2 is %3.</source>
        <translation>%2이(가) %3인 동안 %1은(는) 쓰이지 않습니다.</translation>
    </message>
</context>
<context>
    <name>ListPrinter</name>
    <message>
        <source>Page %1 of %2</source>
        <translation>%1 / %2 페이지</translation>
    </message>
</context>
<context>
    <name>MainFrame</name>
    <message>
        <source>All</source>
        <translation>전체</translation>
    </message>
    <message>
        <source>Movie</source>
        <translation>영화</translation>
    </message>
    <message>
        <source>News</source>
        <translation>뉴스</translation>
    </message>
    <message>
        <source>Sports</source>
        <translation>스포츠</translation>
    </message>
    <message>
        <source>Music</source>
        <translation>음악</translation>
    </message>
    <message>
        <source>Children</source>
        <translation>어린이</translation>
    </message>
    <message>
        <source>Drama</source>
        <translation>드라마</translation>
    </message>
    <message>
        <source>Family</source>
        <translation>가족</translation>
    </message>
    <message>
        <source>Misc</source>
        <translation>기타</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>제목 없음</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>파일(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>편집(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;Main Image</source>
        <translation>펌웨어(&amp;M)</translation>
    </message>
    <message>
        <source>&amp;User Database</source>
        <translation>사용자 DB(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;CAS Key</source>
        <translation>CAS 키(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Neotion</source>
        <translation>Neotion(&amp;N)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>도움말(&amp;H)</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>도구 모음</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>준비</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>필터</translation>
    </message>
    <message>
        <source>&amp;Satellite :</source>
        <translation>위성(&amp;S) :</translation>
    </message>
    <message>
        <source>&amp;Favorite :</source>
        <translation>즐겨찾기(&amp;F) :</translation>
    </message>
    <message>
        <source>%1 of %1</source>
        <translation>%1 / %1</translation>
    </message>
    <message>
        <source>&amp;Image output bit rate :</source>
        <translation>이미지 출력 비트레이트(&amp;I) :</translation>
    </message>
    <message>
        <source>STB Information</source>
        <translation>STB 정보</translation>
    </message>
    <message>
        <source>STB Version Information</source>
        <translation>STB 버전 정보</translation>
    </message>
    <message>
        <source>Status:</source>
        <translation>상태:</translation>
    </message>
    <message>
        <source>discon</source>
        <translation>연결 끊김</translation>
    </message>
    <message>
        <source>S/W:</source>
        <translation>S/W:</translation>
    </message>
    <message>
        <source>H/W:</source>
        <translation>H/W:</translation>
    </message>
    <message>
        <source>CAS Ver:</source>
        <translation>CAS 버전:</translation>
    </message>
    <message>
        <source>STB Info:</source>
        <translation>STB 정보:</translation>
    </message>
    <message>
        <source>Data Ver:</source>
        <translation>데이터 버전:</translation>
    </message>
    <message>
        <source>Files Version Information</source>
        <translation>파일 버전 정보</translation>
    </message>
    <message>
        <source>Data Version:</source>
        <translation>데이터 버전:</translation>
    </message>
    <message>
        <source>File Version:</source>
        <translation>파일 버전:</translation>
    </message>
    <message>
        <source>TV CH:</source>
        <translation>TV 채널:</translation>
    </message>
    <message>
        <source>Radio CH:</source>
        <translation>라디오 채널:</translation>
    </message>
    <message>
        <source>Connec</source>
        <translation>연결됨</translation>
    </message>
    <message>
        <source>Disconnec</source>
        <translation>연결 끊김</translation>
    </message>
    <message>
        <source>Incomplete upload</source>
        <translation>불완전한 업로드</translation>
    </message>
    <message>
        <source>Find What</source>
        <translation>찾을 내용</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>사용 안 함</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 / %2</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Connecting STB</source>
        <translation>STB 연결</translation>
    </message>
    <message>
        <source>Connection Error</source>
        <translation>연결 오류</translation>
    </message>
    <message>
        <source>Error! Connect with the SetTopBox.</source>
        <translation>오류! 셋톱박스와 연결하지 못했습니다.</translation>
    </message>
    <message>
        <source>Download MainImage via Main</source>
        <translation>메인으로 메인 이미지 다운로드</translation>
    </message>
    <message>
        <source>Upgrade</source>
        <translation>업그레이드</translation>
    </message>
    <message>
        <source>The software upgraded successfully!</source>
        <translation>소프트웨어를 업그레이드했습니다!</translation>
    </message>
    <message>
        <source>The software upgrade error!</source>
        <translation>소프트웨어 업그레이드 오류!</translation>
    </message>
    <message>
        <source>Download MainImage via Boot</source>
        <translation>부트로 메인 이미지 다운로드</translation>
    </message>
    <message>
        <source>Upload User Database</source>
        <translation>사용자 데이터베이스 업로드</translation>
    </message>
    <message>
        <source>Transfer UDB Data</source>
        <translation>UDB 데이터 전송</translation>
    </message>
    <message>
        <source>The UDB Data transfer successfully!</source>
        <translation>UDB 데이터를 전송했습니다!</translation>
    </message>
    <message>
        <source>The UDB Data transfer error!</source>
        <translation>UDB 데이터 전송 오류!</translation>
    </message>
    <message>
        <source>Download User Database</source>
        <translation>사용자 데이터베이스 다운로드</translation>
    </message>
    <message>
        <source>Download Cas key Image</source>
        <translation>CAS 키 이미지 다운로드</translation>
    </message>
    <message>
        <source>Transfer CasKey Image</source>
        <translation>CAS 키 이미지 전송</translation>
    </message>
    <message>
        <source>The CasKey Image transfer successfully!</source>
        <translation>CAS 키 이미지를 전송했습니다!</translation>
    </message>
    <message>
        <source>The CasKey Image transfer error!</source>
        <translation>CAS 키 이미지 전송 오류!</translation>
    </message>
    <message>
        <source>Download Neotion Image</source>
        <translation>Neotion 이미지 다운로드</translation>
    </message>
    <message>
        <source>Transfer Neotion Image</source>
        <translation>Neotion 이미지 전송</translation>
    </message>
    <message>
        <source>The Neotion Image transfer successfully!</source>
        <translation>Neotion 이미지를 전송했습니다!</translation>
    </message>
    <message>
        <source>The Neotion Image transfer error!</source>
        <translation>Neotion 이미지 전송 오류!</translation>
    </message>
    <message>
        <source>Download User Background Image</source>
        <translation>사용자 배경 이미지 다운로드</translation>
    </message>
    <message>
        <source>Transfer User Background Image</source>
        <translation>사용자 배경 이미지 전송</translation>
    </message>
    <message>
        <source>The User Background Image transfer successfully!</source>
        <translation>사용자 배경 이미지를 전송했습니다!</translation>
    </message>
    <message>
        <source>The User Background Image transfer error!</source>
        <translation>사용자 배경 이미지 전송 오류!</translation>
    </message>
    <message>
        <source>Serial Communication Device Error</source>
        <translation>시리얼 통신 장치 오류</translation>
    </message>
    <message>
        <source>Connect with Get STB Information....</source>
        <translation>STB 정보를 읽으며 연결하는 중....</translation>
    </message>
    <message>
        <source>Connecting ...</source>
        <translation>연결하는 중 ...</translation>
    </message>
    <message>
        <source>No image length was given.</source>
        <translation>이미지 길이가 주어지지 않았습니다.</translation>
    </message>
    <message>
        <source>Wait for write to CAS Key Image...</source>
        <translation>CAS 키 이미지를 쓰는 중...</translation>
    </message>
    <message>
        <source>The CAS key is not loaded.</source>
        <translation>CAS 키를 불러오지 않았습니다.</translation>
    </message>
    <message>
        <source>Wait for write to NEOTION Image...</source>
        <translation>NEOTION 이미지를 쓰는 중...</translation>
    </message>
    <message>
        <source>Wait for write to User Background Image...</source>
        <translation>사용자 배경 이미지를 쓰는 중...</translation>
    </message>
    <message>
        <source>No main image file.</source>
        <translation>메인 이미지 파일이 없습니다.</translation>
    </message>
    <message>
        <source>Initialize Protocol......</source>
        <translation>프로토콜 초기화 중......</translation>
    </message>
    <message>
        <source>Wait for writing Image to Flash...</source>
        <translation>이미지를 플래시에 쓰는 중...</translation>
    </message>
    <message>
        <source>Satellite Image Transfer Success!</source>
        <translation>위성 이미지 전송 성공!</translation>
    </message>
    <message>
        <source>TP Image Transfer Success!</source>
        <translation>TP 이미지 전송 성공!</translation>
    </message>
    <message>
        <source>TV CH Image Transfer Success!</source>
        <translation>TV 채널 이미지 전송 성공!</translation>
    </message>
    <message>
        <source>Radio CH Image Transfer Success!</source>
        <translation>라디오 채널 이미지 전송 성공!</translation>
    </message>
    <message>
        <source>System Config Image Transfer Success!</source>
        <translation>시스템 설정 이미지 전송 성공!</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>연결하는 중...</translation>
    </message>
    <message>
        <source>The new order does not name every record once.</source>
        <translation>새 순서에 모든 레코드가 한 번씩 들어 있지 않습니다.</translation>
    </message>
    <message>
        <source>There is no such list.</source>
        <translation>그런 목록이 없습니다.</translation>
    </message>
    <message>
        <source>Only channels are deleted this way.</source>
        <translation>이 방법으로는 채널만 삭제합니다.</translation>
    </message>
    <message>
        <source>Only channels are duplicated this way.</source>
        <translation>이 방법으로는 채널만 복제합니다.</translation>
    </message>
    <message>
        <source>Channels go into the TV or the radio list.</source>
        <translation>채널은 TV 목록이나 라디오 목록에 들어갑니다.</translation>
    </message>
    <message>
        <source>Choose the satellite the new transponder belongs to.</source>
        <translation>새 트랜스폰더가 속할 위성을 고르십시오.</translation>
    </message>
    <message>
        <source>The box&apos;s database could not be read, so no backup was made.</source>
        <translation>셋톱박스의 데이터베이스를 읽지 못해 백업을 만들지 못했습니다.</translation>
    </message>
    <message>
        <source>The transfer was given no database.</source>
        <translation>전송할 데이터베이스가 주어지지 않았습니다.</translation>
    </message>
    <message>
        <source>The database could not be read back from the box.</source>
        <translation>셋톱박스에서 데이터베이스를 다시 읽지 못했습니다.</translation>
    </message>
    <message>
        <source>The file is empty.</source>
        <translation>파일이 비어 있습니다.</translation>
    </message>
    <message>
        <source>Different from image file version, 

Need to Sovrek of STB image file!!</source>
        <translation>이미지 파일 버전이 다릅니다.

이 STB용 Sovrek 이미지 파일이 필요합니다!!</translation>
    </message>
    <message>
        <source>Differnt the STB Infomation.   

Please check to file name.    </source>
        <translation>STB 정보가 다릅니다.

파일 이름을 확인하십시오.</translation>
    </message>
    <message>
        <source>Invalid MPG file length</source>
        <translation>MPG 파일 길이가 잘못되었습니다</translation>
    </message>
    <message>
        <source>Fail create MPG file!!
Tiff File Format is Uncompressed and RGB!!</source>
        <translation>MPG 파일을 만들지 못했습니다!!
TIFF 파일은 압축하지 않은 RGB여야 합니다!!</translation>
    </message>
    <message>
        <source>Create File</source>
        <translation>파일 만들기</translation>
    </message>
    <message>
        <source>Error!! Cannot found file &apos;MENC.EXE&apos; </source>
        <translation>오류!! &apos;MENC.EXE&apos; 파일을 찾을 수 없습니다</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>오류</translation>
    </message>
    <message>
        <source>Fail process exit</source>
        <translation>프로세스가 실패로 끝났습니다</translation>
    </message>
    <message>
        <source>Process still Active</source>
        <translation>프로세스가 아직 실행 중입니다</translation>
    </message>
    <message>
        <source>Fail!! create MPG Encode file</source>
        <translation>실패!! MPG 인코딩 파일을 만들지 못했습니다</translation>
    </message>
    <message>
        <source>Fail!! File Create</source>
        <translation>실패!! 파일 만들기</translation>
    </message>
    <message>
        <source>Cannot download UDB data to the STB!

Connected The STB LoaderVersion is different from Sovrek LoaderVersion.</source>
        <translation>STB로 UDB 데이터를 다운로드할 수 없습니다!

연결된 STB의 로더 버전이 Sovrek의 로더 버전과 다릅니다.</translation>
    </message>
    <message>
        <source>Cannot download UDB data to the STB!

Connected The STB Data-version is different from File Data-version.</source>
        <translation>STB로 UDB 데이터를 다운로드할 수 없습니다!

연결된 STB의 데이터 버전이 파일의 데이터 버전과 다릅니다.</translation>
    </message>
    <message>
        <source>Cannot download data!

Need to New STB-Software.    </source>
        <translation>데이터를 다운로드할 수 없습니다!

새 STB 소프트웨어가 필요합니다.</translation>
    </message>
    <message>
        <source>The image file is damaged: it holds no image bytes.</source>
        <translation>이미지 파일이 손상되었습니다: 이미지 데이터가 없습니다.</translation>
    </message>
    <message>
        <source>The image file changed while it was read.</source>
        <translation>이미지 파일을 읽는 동안 파일이 바뀌었습니다.</translation>
    </message>
    <message>
        <source>same</source>
        <translation>같음</translation>
    </message>
    <message>
        <source>changed</source>
        <translation>변경</translation>
    </message>
    <message>
        <source>moved</source>
        <translation>이동</translation>
    </message>
    <message>
        <source>only in A</source>
        <translation>A에만 있음</translation>
    </message>
    <message>
        <source>only in B</source>
        <translation>B에만 있음</translation>
    </message>
    <message>
        <source>No</source>
        <translation>번호</translation>
    </message>
    <message>
        <source>Sat Name</source>
        <translation>위성 이름</translation>
    </message>
    <message>
        <source>Sat Information</source>
        <translation>위성 정보</translation>
    </message>
    <message>
        <source>LNB Type</source>
        <translation>LNB 종류</translation>
    </message>
    <message>
        <source>LNB Set</source>
        <translation>LNB 설정</translation>
    </message>
    <message>
        <source>High Local</source>
        <translation>고역 국부 발진</translation>
    </message>
    <message>
        <source>Low Local</source>
        <translation>저역 국부 발진</translation>
    </message>
    <message>
        <source>DiSEqC</source>
        <translation>DiSEqC</translation>
    </message>
    <message>
        <source>Polarity</source>
        <translation>편파</translation>
    </message>
    <message>
        <source>0/12V Switch</source>
        <translation>0/12V 스위치</translation>
    </message>
    <message>
        <source>0/22KHz Switch</source>
        <translation>0/22KHz 스위치</translation>
    </message>
    <message>
        <source>Link Search</source>
        <translation>링크 검색</translation>
    </message>
    <message>
        <source>Moter Position</source>
        <translation>모터 위치</translation>
    </message>
    <message>
        <source>Moter State</source>
        <translation>모터 상태</translation>
    </message>
    <message>
        <source>TP ID</source>
        <translation>TP ID</translation>
    </message>
    <message>
        <source>Freq</source>
        <translation>주파수</translation>
    </message>
    <message>
        <source>Symbol</source>
        <translation>심볼레이트</translation>
    </message>
    <message>
        <source>Skew</source>
        <translation>스큐</translation>
    </message>
    <message>
        <source>Polar</source>
        <translation>편파</translation>
    </message>
    <message>
        <source>FEC</source>
        <translation>FEC</translation>
    </message>
    <message>
        <source>FineTune</source>
        <translation>미세 조정</translation>
    </message>
    <message>
        <source>CH ID</source>
        <translation>채널 ID</translation>
    </message>
    <message>
        <source>Service Name</source>
        <translation>서비스 이름</translation>
    </message>
    <message>
        <source>Program No</source>
        <translation>프로그램 번호</translation>
    </message>
    <message>
        <source>Program ID</source>
        <translation>프로그램 ID</translation>
    </message>
    <message>
        <source>Video PID</source>
        <translation>비디오 PID</translation>
    </message>
    <message>
        <source>Audio PID</source>
        <translation>오디오 PID</translation>
    </message>
    <message>
        <source>PCR PID</source>
        <translation>PCR PID</translation>
    </message>
    <message>
        <source>data PID</source>
        <translation>데이터 PID</translation>
    </message>
    <message>
        <source>Subtitle PID</source>
        <translation>자막 PID</translation>
    </message>
    <message>
        <source>Free/CA Mode</source>
        <translation>무료/CA 모드</translation>
    </message>
    <message>
        <source>Favorite</source>
        <translation>즐겨찾기</translation>
    </message>
    <message>
        <source>Audio Mode</source>
        <translation>오디오 모드</translation>
    </message>
    <message>
        <source>Service Type</source>
        <translation>서비스 종류</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>잠금</translation>
    </message>
    <message>
        <source>Hide CH</source>
        <translation>채널 숨김</translation>
    </message>
    <message>
        <source>Warning!!

Beyond the bounds of number. (0∼29999)</source>
        <translation>경고!!

숫자의 범위를 벗어났습니다. (0∼29999)</translation>
    </message>
    <message>
        <source>Warning!!

Beyond the bounds of number. (0∼6000)</source>
        <translation>경고!!

숫자의 범위를 벗어났습니다. (0∼6000)</translation>
    </message>
    <message>
        <source>Warning!!

Beyond the bounds of number. (0∼63)</source>
        <translation>경고!!

숫자의 범위를 벗어났습니다. (0∼63)</translation>
    </message>
    <message>
        <source>Warning!!

Beyond the bounds of number. (0∼8191)</source>
        <translation>경고!!

숫자의 범위를 벗어났습니다. (0∼8191)</translation>
    </message>
    <message>
        <source>%1 Image Size [%2 Byte] : %3% Complete</source>
        <translation>%1 이미지 크기 [%2 바이트] : %3% 완료</translation>
    </message>
    <message>
        <source>Whole transfer: %1% (%2 of %3 bytes), %4</source>
        <translation>전체 전송: %1% (%3바이트 중 %2바이트), %4</translation>
    </message>
    <message>
        <source>Whole transfer: %1% (%2 of %3 bytes)</source>
        <translation>전체 전송: %1% (%3바이트 중 %2바이트)</translation>
    </message>
    <message>
        <source>%1 B/s, %2</source>
        <translation>%1 B/s, %2</translation>
    </message>
    <message>
        <source>%1 kB/s, %2</source>
        <translation>%1 kB/s, %2</translation>
    </message>
    <message>
        <source>%1 s left</source>
        <translation>%1초 남음</translation>
    </message>
    <message>
        <source>%1 min %2 s left</source>
        <translation>%1분 %2초 남음</translation>
    </message>
    <message>
        <source>%1 h %2 min left</source>
        <translation>%1시간 %2분 남음</translation>
    </message>
    <message>
        <source>The image length %1 is more than the %2 bytes at hand.</source>
        <translation>이미지 길이 %1이(가) 가진 %2바이트보다 깁니다.</translation>
    </message>
    <message>
        <source>The image has %1 bytes; the boot loader needs at least %2.</source>
        <translation>이미지가 %1바이트입니다. 부트 로더에는 최소 %2바이트가 필요합니다.</translation>
    </message>
    <message>
        <source>Waiting for the box to write its flash (giving up after %1 s)...</source>
        <translation>셋톱박스가 플래시에 쓰기를 기다리는 중 (%1초 뒤 포기)...</translation>
    </message>
    <message>
        <source>The box did not finish writing its flash within %1 s.</source>
        <translation>셋톱박스가 %1초 안에 플래시 쓰기를 끝내지 못했습니다.</translation>
    </message>
    <message>
        <source>The box announces %1 bytes for table %2; it holds at most %3.</source>
        <translation>셋톱박스가 테이블 %2에 %1바이트를 알렸지만 최대 %3바이트까지만 담을 수 있습니다.</translation>
    </message>
    <message>
        <source>Successful!! Create MPEG Data[%1] File.  </source>
        <translation>성공!! MPEG 데이터 파일 [%1]을(를) 만들었습니다.</translation>
    </message>
    <message>
        <source>Error! 

Couldn&apos;t open source file: %1</source>
        <translation>오류!

원본 파일을 열 수 없습니다: %1</translation>
    </message>
    <message>
        <source>Sorry!! 

Transfer Fail.

Please check to The STB Loader Version.

Need to Sovrek Loader Version : %1   </source>
        <translation>죄송합니다!!

전송에 실패했습니다.

STB의 로더 버전을 확인하십시오.

필요한 Sovrek 로더 버전 : %1</translation>
    </message>
    <message>
        <source>Main</source>
        <translation>메인</translation>
    </message>
    <message>
        <source>Satellite</source>
        <translation>위성</translation>
    </message>
    <message>
        <source>TP</source>
        <translation>TP</translation>
    </message>
    <message>
        <source>TV CH</source>
        <translation>TV 채널</translation>
    </message>
    <message>
        <source>Radio CH</source>
        <translation>라디오 채널</translation>
    </message>
    <message>
        <source>System Config</source>
        <translation>시스템 설정</translation>
    </message>
    <message>
        <source>CAS Key</source>
        <translation>CAS 키</translation>
    </message>
    <message>
        <source>NEOTION</source>
        <translation>NEOTION</translation>
    </message>
    <message>
        <source>User Background</source>
        <translation>사용자 배경</translation>
    </message>
    <message>
        <source>Cannot read %1: %2 bytes is more than a %3 can be (at most %4 bytes).</source>
        <translation>%1을(를) 읽을 수 없습니다: %2바이트는 %3에 너무 큽니다 (최대 %4바이트).</translation>
    </message>
    <message>
        <source>Cannot write &apos;%1&apos;: it is the file &apos;%2&apos; being read.</source>
        <translation>&apos;%1&apos;에 쓸 수 없습니다: 읽고 있는 파일 &apos;%2&apos;입니다.</translation>
    </message>
    <message>
        <source>Cannot write &apos;%1&apos;: not a file name.</source>
        <translation>&apos;%1&apos;에 쓸 수 없습니다: 파일 이름이 아닙니다.</translation>
    </message>
    <message>
        <source>Cannot create a file in the folder of &apos;%1&apos;: %2</source>
        <translation>&apos;%1&apos;의 폴더에 파일을 만들 수 없습니다: %2</translation>
    </message>
    <message>
        <source>Cannot open &apos;%1&apos;: %2</source>
        <translation>&apos;%1&apos;을(를) 열 수 없습니다: %2</translation>
    </message>
    <message>
        <source>Cannot read &apos;%1&apos;: %2</source>
        <translation>&apos;%1&apos;을(를) 읽을 수 없습니다: %2</translation>
    </message>
    <message>
        <source>Cannot write &apos;%1&apos;: %2</source>
        <translation>&apos;%1&apos;에 쓸 수 없습니다: %2</translation>
    </message>
    <message>
        <source>it is a folder, not a file.</source>
        <translation>파일이 아니라 폴더입니다.</translation>
    </message>
    <message>
        <source>it is a pipe, not a file.</source>
        <translation>파일이 아니라 파이프입니다.</translation>
    </message>
    <message>
        <source>it is a character device, not a file.</source>
        <translation>파일이 아니라 문자 장치입니다.</translation>
    </message>
    <message>
        <source>it is a block device, not a file.</source>
        <translation>파일이 아니라 블록 장치입니다.</translation>
    </message>
    <message>
        <source>it is a socket, not a file.</source>
        <translation>파일이 아니라 소켓입니다.</translation>
    </message>
    <message>
        <source>it is not a regular file.</source>
        <translation>일반 파일이 아닙니다.</translation>
    </message>
    <message>
        <source>database file</source>
        <translation>데이터베이스 파일</translation>
    </message>
    <message>
        <source>CSV file</source>
        <translation>CSV 파일</translation>
    </message>
    <message>
        <source>satellite list</source>
        <translation>위성 목록</translation>
    </message>
    <message>
        <source>main image file</source>
        <translation>메인 이미지 파일</translation>
    </message>
    <message>
        <source>CAS key file</source>
        <translation>CAS 키 파일</translation>
    </message>
    <message>
        <source>Neotion image</source>
        <translation>Neotion 이미지</translation>
    </message>
    <message>
        <source>%1 (%2).
%3</source>
        <translation>%1 (%2).
%3</translation>
    </message>
    <message>
        <source>There is no such port on this computer: choose another one with Set COM Port, or plug in the USB-serial adapter.</source>
        <translation>이 컴퓨터에 그런 포트가 없습니다. COM 포트 설정에서 다른 포트를 고르거나 USB-시리얼 어댑터를 꽂으십시오.</translation>
    </message>
    <message>
        <source>Your user may not use serial ports: add it to the &apos;dialout&apos; group (sudo usermod -aG dialout $USER), then log in again.</source>
        <translation>이 사용자는 시리얼 포트를 쓸 수 없습니다. &apos;dialout&apos; 그룹에 추가한 뒤(sudo usermod -aG dialout $USER) 다시 로그인하십시오.</translation>
    </message>
    <message>
        <source>Another program holds this port: close it and try again.</source>
        <translation>다른 프로그램이 이 포트를 쓰고 있습니다. 그 프로그램을 닫고 다시 시도하십시오.</translation>
    </message>
    <message>
        <source>The line to the box was lost: is the USB-serial adapter still plugged in?</source>
        <translation>셋톱박스와의 연결이 끊겼습니다. USB-시리얼 어댑터가 아직 꽂혀 있습니까?</translation>
    </message>
    <message>
        <source>This is not a serial port.</source>
        <translation>시리얼 포트가 아닙니다.</translation>
    </message>
    <message>
        <source>Satellite %1 has no name.</source>
        <translation>위성 %1에 이름이 없습니다.</translation>
    </message>
    <message>
        <source>%1 channel %2 has no name.</source>
        <translation>%1 채널 %2에 이름이 없습니다.</translation>
    </message>
    <message>
        <source>%1 channel %2 (&quot;%3&quot;) has %4 %5, beyond %6.</source>
        <translation>%1 채널 %2 (&quot;%3&quot;)의 %4 %5이(가) 한도 %6을(를) 넘습니다.</translation>
    </message>
    <message>
        <source>%1 channel %2 (&quot;%3&quot;) repeats %4 channel %5 (&quot;%6&quot;): the same transponder (TP ID %7) and service ID (Program No %8).</source>
        <translation>%1 채널 %2 (&quot;%3&quot;)이(가) %4 채널 %5 (&quot;%6&quot;)와(과) 겹칩니다: 같은 트랜스폰더(TP ID %7)와 서비스 ID(프로그램 번호 %8).</translation>
    </message>
    <message>
        <source>%1 channel %2 has the same name (&quot;%3&quot;) as %4 channel %5 on transponder TP ID %6.</source>
        <translation>%1 채널 %2의 이름(&quot;%3&quot;)이 트랜스폰더 TP ID %6의 %4 채널 %5와(과) 같습니다.</translation>
    </message>
    <message>
        <source>and %1 more.</source>
        <translation>그 밖에 %1개.</translation>
    </message>
    <message>
        <source>Transponder slot %1 has TP ID %2; the editor expects %3.</source>
        <translation>트랜스폰더 슬롯 %1의 TP ID가 %2입니다. 편집기는 %3을(를) 기대합니다.</translation>
    </message>
    <message>
        <source>Transponder slot %1 belongs to satellite %2, which does not exist (%3 satellites).</source>
        <translation>트랜스폰더 슬롯 %1이(가) 없는 위성 %2에 속해 있습니다 (위성 %3개).</translation>
    </message>
    <message>
        <source>Satellite %1 has more than %2 transponders; the rest are left out of its transponder index.</source>
        <translation>위성 %1의 트랜스폰더가 %2개를 넘습니다. 나머지는 트랜스폰더 색인에서 빠집니다.</translation>
    </message>
    <message>
        <source>%1 channel %2 has CH ID %3; the editor expects %4.</source>
        <translation>%1 채널 %2의 채널 ID가 %3입니다. 편집기는 %4을(를) 기대합니다.</translation>
    </message>
    <message>
        <source>%1 channel %2 (&quot;%3&quot;) names transponder slot %4, beyond the %5 transponders.</source>
        <translation>%1 채널 %2 (&quot;%3&quot;)이(가) 트랜스폰더 %5개를 넘는 트랜스폰더 슬롯 %4을(를) 가리킵니다.</translation>
    </message>
    <message>
        <source>%1 channel %2 (&quot;%3&quot;) names transponder slot %4, which is empty.</source>
        <translation>%1 채널 %2 (&quot;%3&quot;)이(가) 비어 있는 트랜스폰더 슬롯 %4을(를) 가리킵니다.</translation>
    </message>
    <message>
        <source>Radio</source>
        <translation>라디오</translation>
    </message>
    <message>
        <source>%1 does not exist. %2</source>
        <translation>%1이(가) 없습니다. %2</translation>
    </message>
    <message>
        <source>No device answers behind %1. %2</source>
        <translation>%1 뒤에서 응답하는 장치가 없습니다. %2</translation>
    </message>
    <message>
        <source>%1 may be read and written by its owner &apos;%2&apos; only (mode %3). %4</source>
        <translation>%1은(는) 소유자 &apos;%2&apos;만 읽고 쓸 수 있습니다 (모드 %3). %4</translation>
    </message>
    <message>
        <source>The system refuses %1 although you are in its group &apos;%2&apos;. %3</source>
        <translation>그룹 &apos;%2&apos;에 속해 있는데도 시스템이 %1을(를) 거부합니다. %3</translation>
    </message>
    <message>
        <source>Your user &apos;%1&apos; is in group &apos;%2&apos;, but this login session started before that. %3</source>
        <translation>사용자 &apos;%1&apos;은(는) 그룹 &apos;%2&apos;에 속해 있지만 이 로그인 세션은 그 전에 시작되었습니다. %3</translation>
    </message>
    <message>
        <source>%1 belongs to group &apos;%2&apos; and your user &apos;%3&apos; is not in it. %4</source>
        <translation>%1은(는) 그룹 &apos;%2&apos;에 속하며 사용자 &apos;%3&apos;은(는) 그 그룹에 없습니다. %4</translation>
    </message>
    <message>
        <source>%1 is held by another program; the system does not tell which (it may run as another user). %2</source>
        <translation>%1을(를) 다른 프로그램이 쓰고 있습니다. 시스템이 어떤 프로그램인지 알려 주지 않습니다 (다른 사용자로 실행 중일 수 있습니다). %2</translation>
    </message>
    <message>
        <source>%1 is held by %2. %3</source>
        <translation>%1을(를) %2이(가) 쓰고 있습니다. %3</translation>
    </message>
    <message>
        <source>%1 gives an input/output error: the adapter may have been pulled out, or no serial chip is behind this port. %2</source>
        <translation>%1에서 입출력 오류가 납니다. 어댑터가 뽑혔거나 이 포트 뒤에 시리얼 칩이 없을 수 있습니다. %2</translation>
    </message>
    <message>
        <source>%1 is not a terminal device. %2</source>
        <translation>%1은(는) 터미널 장치가 아닙니다. %2</translation>
    </message>
    <message>
        <source>Serial ports there are: %1.</source>
        <translation>있는 시리얼 포트: %1.</translation>
    </message>
    <message>
        <source>Log out and in again (or start Sovrek from &apos;newgrp %1&apos;).</source>
        <translation>로그아웃했다가 다시 로그인하십시오 (또는 &apos;newgrp %1&apos;에서 Sovrek을 시작하십시오).</translation>
    </message>
    <message>
        <source>Add it with &apos;sudo usermod -aG %1 %2&apos;, then log out and in again.</source>
        <translation>&apos;sudo usermod -aG %1 %2&apos;로 추가한 뒤 로그아웃했다가 다시 로그인하십시오.</translation>
    </message>
    <message>
        <source>No serial port is there now: plug in the USB-serial adapter.</source>
        <translation>지금 시리얼 포트가 없습니다. USB-시리얼 어댑터를 꽂으십시오.</translation>
    </message>
    <message>
        <source>Plug in the adapter again, or choose a port that is there.</source>
        <translation>어댑터를 다시 꽂거나 있는 포트를 고르십시오.</translation>
    </message>
    <message>
        <source>Give it to the &apos;dialout&apos; group with read and write for the group (a udev rule with GROUP=&quot;dialout&quot;, MODE=&quot;0660&quot;).</source>
        <translation>그룹에 읽기와 쓰기를 주어 &apos;dialout&apos; 그룹에 넘기십시오 (GROUP=&quot;dialout&quot;, MODE=&quot;0660&quot;인 udev 규칙).</translation>
    </message>
    <message>
        <source>A security module or a sandbox may keep this program from serial ports.</source>
        <translation>보안 모듈이나 샌드박스가 이 프로그램의 시리얼 포트 사용을 막고 있을 수 있습니다.</translation>
    </message>
    <message>
        <source>ModemManager tries every new adapter and lets go after a few seconds; if it keeps the port, stop it (&apos;sudo systemctl stop ModemManager&apos;).</source>
        <translation>ModemManager는 새 어댑터를 모두 시험해 보고 몇 초 뒤에 놓아 줍니다. 포트를 계속 잡고 있으면 멈추십시오 (&apos;sudo systemctl stop ModemManager&apos;).</translation>
    </message>
    <message>
        <source>Close that program (or end it) and try again.</source>
        <translation>그 프로그램을 닫거나 끝낸 뒤 다시 시도하십시오.</translation>
    </message>
    <message>
        <source>Close the program that uses the port (a terminal program, another Sovrek) and try again.</source>
        <translation>포트를 쓰는 프로그램(터미널 프로그램, 다른 Sovrek)을 닫고 다시 시도하십시오.</translation>
    </message>
    <message>
        <source>Plug the adapter in again, or choose another port.</source>
        <translation>어댑터를 다시 꽂거나 다른 포트를 고르십시오.</translation>
    </message>
    <message>
        <source>Choose a serial port such as /dev/ttyUSB0.</source>
        <translation>/dev/ttyUSB0 같은 시리얼 포트를 고르십시오.</translation>
    </message>
    <message>
        <source>ModemManager is running: it tries every newly plugged adapter for a modem and holds the port for a few seconds meanwhile. If it keeps yours, stop it (&apos;sudo systemctl stop ModemManager&apos;) or keep it off the adapter with a udev rule (ENV{ID_MM_DEVICE_IGNORE}=&quot;1&quot;).</source>
        <translation>ModemManager가 실행 중입니다. 새로 꽂은 어댑터가 모뎀인지 시험하느라 그동안 몇 초 포트를 잡고 있습니다. 계속 잡고 있으면 멈추거나(&apos;sudo systemctl stop ModemManager&apos;) udev 규칙(ENV{ID_MM_DEVICE_IGNORE}=&quot;1&quot;)으로 어댑터에서 떼어 놓으십시오.</translation>
    </message>
    <message>
        <source>brltty is running: it takes some USB-serial adapters (CH340, CP210x) for braille displays, and their port vanishes once plugged in. Without a braille display, remove it (&apos;sudo apt remove brltty&apos;).</source>
        <translation>brltty가 실행 중입니다. 일부 USB-시리얼 어댑터(CH340, CP210x)를 점자 디스플레이로 여겨 꽂자마자 포트가 사라집니다. 점자 디스플레이가 없으면 지우십시오 (&apos;sudo apt remove brltty&apos;).</translation>
    </message>
    <message>
        <source>Cancelled.</source>
        <translation>취소되었습니다.</translation>
    </message>
    <message>
        <source>Cancelled: nothing was written to the box.</source>
        <translation>취소되었습니다: 셋톱박스에는 아무것도 쓰지 않았습니다.</translation>
    </message>
    <message>
        <source>Cancelled after the write had ended: the box holds what was written.</source>
        <translation>쓰기가 끝난 뒤에 취소되었습니다: 셋톱박스에는 쓴 내용이 들어 있습니다.</translation>
    </message>
    <message>
        <source>Cancelled during the write: the box&apos;s software may now be incomplete. Write the image again, through the boot loader if the box no longer starts.</source>
        <translation>쓰는 도중에 취소되었습니다: 셋톱박스의 소프트웨어가 불완전할 수 있습니다. 이미지를 다시 쓰십시오. 셋톱박스가 더 이상 시작되지 않으면 부트 로더를 통해 쓰십시오.</translation>
    </message>
    <message>
        <source>Cancelled during the write: the box&apos;s software may now be incomplete. Write the image again through the boot loader.</source>
        <translation>쓰는 도중에 취소되었습니다: 셋톱박스의 소프트웨어가 불완전할 수 있습니다. 부트 로더를 통해 이미지를 다시 쓰십시오.</translation>
    </message>
    <message>
        <source>Cancelled during the write: the box may now hold only part of the CAS key. Write it again.</source>
        <translation>쓰는 도중에 취소되었습니다: 셋톱박스에 CAS 키의 일부만 들어 있을 수 있습니다. 다시 쓰십시오.</translation>
    </message>
    <message>
        <source>Cancelled during the write: the box may now hold only part of the Neotion image. Write it again.</source>
        <translation>쓰는 도중에 취소되었습니다: 셋톱박스에 Neotion 이미지의 일부만 들어 있을 수 있습니다. 다시 쓰십시오.</translation>
    </message>
    <message>
        <source>Cancelled during the write: the box may now hold only part of the background picture. Write it again.</source>
        <translation>쓰는 도중에 취소되었습니다: 셋톱박스에 배경 그림의 일부만 들어 있을 수 있습니다. 다시 쓰십시오.</translation>
    </message>
    <message>
        <source>Cancelled during the write: the box may now hold only part of the database. Write it again.</source>
        <translation>쓰는 도중에 취소되었습니다: 셋톱박스에 데이터베이스의 일부만 들어 있을 수 있습니다. 다시 쓰십시오.</translation>
    </message>
    <message>
        <source>No satellite &quot;%1&quot; in the file.</source>
        <translation>파일에 위성 &quot;%1&quot;이(가) 없습니다.</translation>
    </message>
    <message>
        <source>%1: left out: the position is beyond 180 degrees.</source>
        <translation>%1: 빠짐: 위치가 180도를 넘습니다.</translation>
    </message>
    <message>
        <source>%1: transponder %2 MHz %3 %4 kS/s (line %5): %6</source>
        <translation>%1: 트랜스폰더 %2 MHz %3 %4 kS/s (%5행): %6</translation>
    </message>
    <message>
        <source>%1: added as satellite %2 &quot;%3&quot;.</source>
        <translation>%1: 위성 %2 &quot;%3&quot;(으)로 추가함.</translation>
    </message>
    <message>
        <source>%1: satellite %2 &quot;%3&quot;.</source>
        <translation>%1: 위성 %2 &quot;%3&quot;.</translation>
    </message>
    <message>
        <source>%1: not added: %2</source>
        <translation>%1: 추가하지 않음: %2</translation>
    </message>
    <message>
        <source>not added: %1</source>
        <translation>추가하지 않음: %1</translation>
    </message>
    <message>
        <source>left out: %1.</source>
        <translation>빠짐: %1.</translation>
    </message>
    <message>
        <source>differs from TP ID %1 (%2 kS/s, FEC %3 there, %4 kS/s, FEC %5 here); left as it is.</source>
        <translation>TP ID %1과(와) 다릅니다 (데이터베이스 %2 kS/s, FEC %3, 파일 %4 kS/s, FEC %5). 그대로 두었습니다.</translation>
    </message>
    <message>
        <source>added, but outside its LNB&apos;s band (%1, local oscillators %2 MHz: %3 MHz).</source>
        <translation>추가했지만 LNB의 대역 밖입니다 (%1, 국부 발진 주파수 %2 MHz: %3 MHz).</translation>
    </message>
    <message>
        <source>added, but outside its LNB&apos;s band (%1, local oscillator %2 MHz: %3 MHz).</source>
        <translation>추가했지만 LNB의 대역 밖입니다 (%1, 국부 발진 주파수 %2 MHz: %3 MHz).</translation>
    </message>
    <message>
        <source>circular polarisation (%1) the box has no code for</source>
        <translation>셋톱박스에 코드가 없는 원형 편파(%1)</translation>
    </message>
    <message>
        <source>polarization %1 is none of 0-3</source>
        <translation>편파 %1은(는) 0-3 중 어느 것도 아닙니다</translation>
    </message>
    <message>
        <source>modulation %1 is DVB-S2 only</source>
        <translation>변조 %1은(는) DVB-S2 전용입니다</translation>
    </message>
    <message>
        <source>modulation %1 is unknown</source>
        <translation>변조 %1은(는) 알 수 없습니다</translation>
    </message>
    <message>
        <source>FEC %1 has no code in the box</source>
        <translation>FEC %1은(는) 셋톱박스에 코드가 없습니다</translation>
    </message>
    <message>
        <source>the frequency is beyond 1-%1 MHz</source>
        <translation>주파수가 1-%1 MHz를 벗어납니다</translation>
    </message>
    <message>
        <source>the symbol rate is beyond 1-%1 kS/s</source>
        <translation>심볼 레이트가 1-%1 kS/s를 벗어납니다</translation>
    </message>
    <message>
        <source>%1: TP ID %2 (%3 MHz): left out: polarisation %4 has no code in the format.</source>
        <translation>%1: TP ID %2 (%3 MHz): 빠짐: 편파 %4은(는) 이 형식에 코드가 없습니다.</translation>
    </message>
    <message>
        <source>%1: TP ID %2 (%3 MHz): FEC %4 has no code in the format; written as auto.</source>
        <translation>%1: TP ID %2 (%3 MHz): FEC %4은(는) 이 형식에 코드가 없어 auto로 썼습니다.</translation>
    </message>
    <message>
        <source>No room for %1 more %2: the database holds at most %3 %4, and has %5.</source>
        <translation>%2 %1개를 더 넣을 자리가 없습니다: 데이터베이스에는 %4을(를) 최대 %3개까지 넣을 수 있으며 지금 %5개가 있습니다.</translation>
    </message>
    <message>
        <source>Satellite %1 already has %2 transponders, the most one satellite can have.</source>
        <translation>위성 %1에는 이미 위성 하나가 가질 수 있는 최대 개수인 트랜스폰더 %2개가 있습니다.</translation>
    </message>
    <message>
        <source>Serial Communication Device Error: %1 (%2).</source>
        <translation>시리얼 통신 장치 오류: %1 (%2).</translation>
    </message>
    <message>
        <source>exit status %1</source>
        <translation>종료 상태 %1</translation>
    </message>
    <message>
        <source>%1 does not exist.</source>
        <translation>%1이(가) 없습니다.</translation>
    </message>
    <message>
        <source>No device answers behind %1.</source>
        <translation>%1 뒤에서 응답하는 장치가 없습니다.</translation>
    </message>
    <message>
        <source>%1 may be read and written by its owner &apos;%2&apos; only (mode %3).</source>
        <translation>%1은(는) 소유자 &apos;%2&apos;만 읽고 쓸 수 있습니다 (모드 %3).</translation>
    </message>
    <message>
        <source>The system refuses %1 although you are in its group &apos;%2&apos;.</source>
        <translation>그룹 &apos;%2&apos;에 속해 있는데도 시스템이 %1을(를) 거부합니다.</translation>
    </message>
    <message>
        <source>Your user &apos;%1&apos; is in group &apos;%2&apos;, but this login session started before that.</source>
        <translation>사용자 &apos;%1&apos;은(는) 그룹 &apos;%2&apos;에 속해 있지만 이 로그인 세션은 그 전에 시작되었습니다.</translation>
    </message>
    <message>
        <source>%1 belongs to group &apos;%2&apos; and your user &apos;%3&apos; is not in it.</source>
        <translation>%1은(는) 그룹 &apos;%2&apos;에 속하며 사용자 &apos;%3&apos;은(는) 그 그룹에 없습니다.</translation>
    </message>
    <message>
        <source>%1 is held by another program; the system does not tell which (it may run as another user).</source>
        <translation>%1을(를) 다른 프로그램이 쓰고 있습니다. 시스템이 어떤 프로그램인지 알려 주지 않습니다 (다른 사용자로 실행 중일 수 있습니다).</translation>
    </message>
    <message>
        <source>%1 is held by %2.</source>
        <translation>%1을(를) %2이(가) 쓰고 있습니다.</translation>
    </message>
    <message>
        <source>%1 gives an input/output error: the adapter may have been pulled out, or no serial chip is behind this port.</source>
        <translation>%1에서 입출력 오류가 납니다. 어댑터가 뽑혔거나 이 포트 뒤에 시리얼 칩이 없을 수 있습니다.</translation>
    </message>
    <message>
        <source>%1 is not a terminal device.</source>
        <translation>%1은(는) 터미널 장치가 아닙니다.</translation>
    </message>
    <message>
        <source>%1 cannot be opened: %2.</source>
        <translation>%1을(를) 열 수 없습니다: %2.</translation>
    </message>
    <message>
        <source>The port could not be opened.</source>
        <translation>포트를 열 수 없었습니다.</translation>
    </message>
    <message>
        <source>Nothing was saved.</source>
        <translation>아무것도 저장하지 않았습니다.</translation>
    </message>
    <message>
        <source>left</source>
        <translation>왼쪽</translation>
    </message>
    <message>
        <source>right</source>
        <translation>오른쪽</translation>
    </message>
    <message>
        <source>satellites</source>
        <translation>위성</translation>
    </message>
    <message>
        <source>transponders</source>
        <translation>트랜스폰더</translation>
    </message>
    <message>
        <source>cancelled</source>
        <translation>취소됨</translation>
    </message>
    <message>
        <source>the command was killed</source>
        <translation>명령이 강제로 끝났습니다</translation>
    </message>
    <message>
        <source>built-in serial port</source>
        <translation>내장 시리얼 포트</translation>
    </message>
    <message>
        <source>pseudo-terminal</source>
        <translation>가상 터미널</translation>
    </message>
    <message>
        <source>Universal</source>
        <translation>유니버설</translation>
    </message>
    <message>
        <source>Single</source>
        <translation>싱글</translation>
    </message>
    <message>
        <source>Wideband</source>
        <translation>광대역</translation>
    </message>
    <message>
        <source>Nothing came back on %1 to %2 requests.</source>
        <translation>%1에서 요청 %2번에 아무 응답도 오지 않았습니다.</translation>
    </message>
    <message>
        <source>%1 bytes came back on %2 to %3 requests, but no valid reply of the box.</source>
        <translation>%2에서 요청 %3번에 %1바이트가 왔지만 셋톱박스의 올바른 응답은 없었습니다.</translation>
    </message>
    <message>
        <source>The box may hang on another port. %1</source>
        <translation>셋톱박스가 다른 포트에 연결되어 있을 수 있습니다. %1</translation>
    </message>
    <message>
        <source>Check that the box is switched on and in standby, and that the serial cable is plugged in firmly at both ends.</source>
        <translation>셋톱박스가 켜져 있고 대기 모드인지, 시리얼 케이블이 양쪽 끝에 단단히 꽂혀 있는지 확인하십시오.</translation>
    </message>
    <message>
        <source>Check that it is the box that hangs on this port, switched on and in standby, and that the serial cable is sound and plugged in firmly.</source>
        <translation>이 포트에 연결된 것이 셋톱박스인지, 셋톱박스가 켜져 있고 대기 모드인지, 시리얼 케이블이 성하고 단단히 꽂혀 있는지 확인하십시오.</translation>
    </message>
    <message>
        <source>other bytes %1-%2</source>
        <translation>기타 바이트 %1-%2</translation>
    </message>
    <message>
        <source>other byte %1</source>
        <translation>기타 바이트 %1</translation>
    </message>
    <message>
        <source>Warning!!

Beyond the bounds of number. (0∼%1)</source>
        <translation>경고!!

숫자의 범위를 벗어났습니다. (0∼%1)</translation>
    </message>
    <message>
        <source>Cannot make the folder %1: %2.</source>
        <translation>%1 폴더를 만들 수 없습니다: %2.</translation>
    </message>
</context>
<context>
    <name>PrintCommands</name>
    <message>
        <source>Satellites</source>
        <translation>위성</translation>
    </message>
    <message>
        <source>Transponders</source>
        <translation>트랜스폰더</translation>
    </message>
    <message>
        <source>TV Channels</source>
        <translation>TV 채널</translation>
    </message>
    <message>
        <source>Radio Channels</source>
        <translation>라디오 채널</translation>
    </message>
    <message>
        <source>The list could not be printed.</source>
        <translation>목록을 인쇄하지 못했습니다.</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>제목 없음</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)|*.pdf| All files (*.*)|*.*||</source>
        <translation>PDF 파일 (*.pdf)|*.pdf| 모든 파일 (*.*)|*.*||</translation>
    </message>
    <message>
        <source>Cannot write &apos;%1&apos;.</source>
        <translation>&apos;%1&apos;에 쓸 수 없습니다.</translation>
    </message>
    <message>
        <source>Wrote %1 (%2 pages)</source>
        <translation>%1을(를) 저장했습니다 (%2쪽)</translation>
    </message>
</context>
<context>
    <name>ServiceBench</name>
    <message>
        <source>Connection to STB</source>
        <translation>STB 연결</translation>
    </message>
    <message>
        <source>Upload UDB Data</source>
        <translation>UDB 데이터 업로드</translation>
    </message>
    <message>
        <source>Download UDB Data</source>
        <translation>UDB 데이터 다운로드</translation>
    </message>
    <message>
        <source>Download s/w via Main</source>
        <translation>메인으로 S/W 다운로드</translation>
    </message>
    <message>
        <source>FLASH-ROM Image Files (*.hex)|*.hex|All files (*.*)|*.*||</source>
        <translation>플래시 롬 이미지 파일 (*.hex)|*.hex|모든 파일 (*.*)|*.*||</translation>
    </message>
    <message>
        <source>Download s/w via Boot</source>
        <translation>부트로 S/W 다운로드</translation>
    </message>
    <message>
        <source>Download CAS Key</source>
        <translation>CAS 키 다운로드</translation>
    </message>
    <message>
        <source>CAS Key Image Files (*.key)|*.key|All files (*.*)|*.*||</source>
        <translation>CAS 키 이미지 파일 (*.key)|*.key|모든 파일 (*.*)|*.*||</translation>
    </message>
    <message>
        <source>Download Neotion Image</source>
        <translation>Neotion 이미지 다운로드</translation>
    </message>
    <message>
        <source>Neotion Image Files (*.bin)|*.bin||</source>
        <translation>Neotion 이미지 파일 (*.bin)|*.bin||</translation>
    </message>
    <message>
        <source>Download Picture</source>
        <translation>그림 다운로드</translation>
    </message>
    <message>
        <source>Tagged Image File Format (*.tif;*.tiff)|*.tif; *.tiff|Truevision Targa (*.tga)|*.tga||</source>
        <translation>TIFF 이미지 (*.tif;*.tiff)|*.tif; *.tiff|Truevision Targa 이미지 (*.tga)|*.tga||</translation>
    </message>
    <message>
        <source>Cancelling</source>
        <translation>취소 중</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>대기 중</translation>
    </message>
    <message>
        <source>Running</source>
        <translation>실행 중</translation>
    </message>
    <message>
        <source>Succeeded</source>
        <translation>성공</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>실패</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>취소됨</translation>
    </message>
</context>
<context>
    <name>SetupDlg</name>
    <message>
        <source>Setup Dialog</source>
        <translation>포트 설정</translation>
    </message>
    <message>
        <source>Select Serial Port</source>
        <translation>시리얼 포트 선택</translation>
    </message>
    <message>
        <source>&amp;Other</source>
        <translation>기타(&amp;O)</translation>
    </message>
    <message>
        <source>Find my adapter</source>
        <translation>어댑터 찾기</translation>
    </message>
    <message>
        <source>Unplug the adapter and plug it in again: the port that appears is chosen</source>
        <translation>어댑터를 뽑았다가 다시 꽂으십시오. 새로 나타나는 포트를 선택합니다</translation>
    </message>
    <message>
        <source>Unplug the USB-serial adapter from the computer, then press OK.</source>
        <translation>컴퓨터에서 USB-시리얼 어댑터를 뽑은 뒤 확인을 누르십시오.</translation>
    </message>
    <message>
        <source>Plug the adapter in now. Waiting for its port to appear...</source>
        <translation>지금 어댑터를 꽂으십시오. 포트가 나타나기를 기다리는 중...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>No new port appeared within %1 s. Is the adapter plugged in?</source>
        <translation>%1초 안에 새 포트가 나타나지 않았습니다. 어댑터가 꽂혀 있습니까?</translation>
    </message>
</context>
<context>
    <name>SovrekApp</name>
    <message>
        <source>%1 set on %2 rows; %3 changed.</source>
        <translation>%2개 행에 %1 설정, %3개 변경.</translation>
    </message>
    <message>
        <source> (incomplete upload)</source>
        <translation> (불완전한 업로드)</translation>
    </message>
    <message>
        <source>STB User Database files (*.txt)|*.txt| All files (*.*)|*.*||</source>
        <translation>STB 사용자 데이터베이스 파일 (*.txt)|*.txt| 모든 파일 (*.*)|*.*||</translation>
    </message>
    <message>
        <source>Success!   The file &apos;%1&apos; was created.  </source>
        <translation>성공! 파일 &apos;%1&apos;을(를) 만들었습니다.</translation>
    </message>
    <message>
        <source>No findings</source>
        <translation>검사 결과 없음</translation>
    </message>
    <message>
        <source>Names hold 11 bytes (a Korean letter takes 2): stored &quot;%1&quot;.</source>
        <translation>이름은 11바이트까지입니다(한글 한 글자는 2바이트): &quot;%1&quot;(으)로 저장했습니다.</translation>
    </message>
    <message>
        <source>Names hold 11 bytes (a Korean letter takes 2): the box keeps &quot;%1&quot;.</source>
        <translation>이름은 11바이트까지입니다(한글 한 글자는 2바이트): 입력란에 &quot;%1&quot;이(가) 남습니다.</translation>
    </message>
</context>
<context>
    <name>SovrekDoc</name>
    <message>
        <source>Cannot open &apos;%1&apos;.

%2</source>
        <translation>&apos;%1&apos;을(를) 열 수 없습니다.

%2</translation>
    </message>
    <message>
        <source>The database was not saved; the file on disk is as it was.

%1</source>
        <translation>데이터베이스를 저장하지 못했습니다. 디스크의 파일은 그대로입니다.

%1</translation>
    </message>
    <message>
        <source>STB User Database files (*.UDB)|*.UDB| All files (*.*)|*.*||</source>
        <translation>STB 사용자 데이터베이스 파일 (*.UDB)|*.UDB| 모든 파일 (*.*)|*.*||</translation>
    </message>
    <message>
        <source>Warning!! 

Cannot open file because different from File format!!  </source>
        <translation>경고!!

파일 형식이 달라 파일을 열 수 없습니다!!</translation>
    </message>
    <message>
        <source>File Format Error!!</source>
        <translation>파일 형식 오류!!</translation>
    </message>
    <message>
        <source>1 byte after the system configuration block was not read; a save writes the database without it.</source>
        <translation>시스템 설정 블록 뒤의 1바이트는 읽지 않았습니다. 저장하면 그 바이트 없이 데이터베이스를 씁니다.</translation>
    </message>
    <message>
        <source>%1 bytes after the system configuration block were not read; a save writes the database without them.</source>
        <translation>시스템 설정 블록 뒤의 %1바이트는 읽지 않았습니다. 저장하면 그 바이트 없이 데이터베이스를 씁니다.</translation>
    </message>
</context>
<context>
    <name>SovrekView</name>
    <message>
        <source>Satllite</source>
        <translation>위성</translation>
    </message>
    <message>
        <source>Transponder</source>
        <translation>트랜스폰더</translation>
    </message>
    <message>
        <source>TV Channel</source>
        <translation>TV 채널</translation>
    </message>
    <message>
        <source>Radio Channel</source>
        <translation>라디오 채널</translation>
    </message>
    <message>
        <source>&amp;Find...</source>
        <translation>찾기(&amp;F)...</translation>
    </message>
    <message>
        <source>Find &amp;Next</source>
        <translation>다음 찾기(&amp;N)</translation>
    </message>
    <message>
        <source>Find Pr&amp;evious</source>
        <translation>이전 찾기(&amp;E)</translation>
    </message>
    <message>
        <source>No match</source>
        <translation>일치 없음</translation>
    </message>
    <message>
        <source>Continued from the top</source>
        <translation>처음부터 다시 찾았습니다</translation>
    </message>
    <message>
        <source>Continued from the bottom</source>
        <translation>끝부터 다시 찾았습니다</translation>
    </message>
</context>
<context>
    <name>TransferLogCommands</name>
    <message>
        <source>No program of the desktop opened %1.</source>
        <translation>데스크톱에서 %1을(를) 여는 프로그램이 없습니다.</translation>
    </message>
    <message>
        <source>There is no cache folder for transfer logs: neither XDG_CACHE_HOME nor HOME is set.</source>
        <translation>전송 기록을 둘 캐시 폴더가 없습니다: XDG_CACHE_HOME도 HOME도 설정되어 있지 않습니다.</translation>
    </message>
    <message>
        <source>Open Last Transfer Log</source>
        <translation>마지막 전송 기록 열기</translation>
    </message>
    <message>
        <source>No transfer has been logged yet (the logs are kept in %1).</source>
        <translation>아직 기록된 전송이 없습니다 (기록은 %1에 보관됩니다).</translation>
    </message>
    <message>
        <source>Show Logs Folder</source>
        <translation>기록 폴더 보기</translation>
    </message>
    <message>
        <source>The folder %1 could not be made.</source>
        <translation>폴더 %1을(를) 만들지 못했습니다.</translation>
    </message>
</context>
<context>
    <name>WorkerDialog</name>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
</context>
</TS>
