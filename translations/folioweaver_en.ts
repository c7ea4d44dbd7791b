<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>Folioweaver</name>
    <message>
        <source>文件(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>打开(&amp;O)...</source>
        <translation>&amp;Open...</translation>
    </message>
    <message>
        <source>打开 eBook(&amp;B)...</source>
        <translation>Open e&amp;Book...</translation>
    </message>
    <message>
        <source>编译(&amp;M)...</source>
        <translation>Co&amp;mpile...</translation>
    </message>
    <message>
        <source>编译选项(&amp;I)...</source>
        <translation>Compiler Opt&amp;ions...</translation>
    </message>
    <message>
        <source>页面设置(&amp;A)...</source>
        <translation>Page Set&amp;up...</translation>
    </message>
    <message>
        <source>打印(&amp;P)...</source>
        <translation>&amp;Print...</translation>
    </message>
    <message>
        <source>关闭(&amp;C)</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>编辑(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>复制(&amp;C)</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>全部选择(&amp;S)</source>
        <translation>Select &amp;All</translation>
    </message>
    <message>
        <source>查找(在当前页)(&amp;F)...</source>
        <translation>&amp;Find on This Page...</translation>
    </message>
    <message>
        <source>查看(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>工具栏(&amp;T)</source>
        <translation>&amp;Toolbar</translation>
    </message>
    <message>
        <source>状态栏(&amp;S)</source>
        <translation>&amp;Status Bar</translation>
    </message>
    <message>
        <source>浏览栏(&amp;E)</source>
        <translation>&amp;Explorer Bar</translation>
    </message>
    <message>
        <source>搜索(&amp;S)</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <source>收藏夹(&amp;F)</source>
        <translation>F&amp;avorites</translation>
    </message>
    <message>
        <source>历史记录(&amp;H)</source>
        <translation>&amp;History</translation>
    </message>
    <message>
        <source>无(&amp;N)</source>
        <translation>&amp;None</translation>
    </message>
    <message>
        <source>字体(&amp;F)</source>
        <translation>&amp;Fonts</translation>
    </message>
    <message>
        <source>最大(&amp;G)</source>
        <translation>Lar&amp;gest</translation>
    </message>
    <message>
        <source>较大(&amp;L)</source>
        <translation>&amp;Larger</translation>
    </message>
    <message>
        <source>中等(&amp;M)</source>
        <translation>&amp;Medium</translation>
    </message>
    <message>
        <source>较小(&amp;S)</source>
        <translation>&amp;Smaller</translation>
    </message>
    <message>
        <source>最小(&amp;A)</source>
        <translation>Sm&amp;allest</translation>
    </message>
    <message>
        <source>停止(&amp;P)</source>
        <translation>Sto&amp;p</translation>
    </message>
    <message>
        <source>刷新(&amp;R)</source>
        <translation>&amp;Refresh</translation>
    </message>
    <message>
        <source>源文件(&amp;C)</source>
        <translation>Sour&amp;ce</translation>
    </message>
    <message>
        <source>选项(&amp;O)</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>转到(&amp;G)</source>
        <translation>&amp;Go</translation>
    </message>
    <message>
        <source>后退(&amp;B)</source>
        <translation>&amp;Back</translation>
    </message>
    <message>
        <source>前进(&amp;F)</source>
        <translation>&amp;Forward</translation>
    </message>
    <message>
        <source>主页(&amp;H)</source>
        <translation>&amp;Home</translation>
    </message>
    <message>
        <source>添加到收藏夹(&amp;A)</source>
        <translation>&amp;Add to Favorites</translation>
    </message>
    <message>
        <source>从收藏夹中删除本页(&amp;R)</source>
        <translation>&amp;Remove This Page from Favorites</translation>
    </message>
    <message>
        <source>删除 eBook 的所有收藏夹(&amp;A)</source>
        <translation>De&amp;lete All Favorites of This eBook</translation>
    </message>
    <message>
        <source>实用程序(&amp;U)</source>
        <translation>&amp;Utilities</translation>
    </message>
    <message>
        <source>更新 eBook 标识符(&amp;R)</source>
        <translation>&amp;Regenerate eBook Identifier</translation>
    </message>
    <message>
        <source>导出 eBook 配置(&amp;E)</source>
        <translation>&amp;Export eBook Profile...</translation>
    </message>
    <message>
        <source>导入 eBook 配置(&amp;I)</source>
        <translation>&amp;Import eBook Profile...</translation>
    </message>
    <message>
        <source>帮助(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>用户帮助(在线阅读)(&amp;H)</source>
        <translation>User &amp;Help (Online)</translation>
    </message>
    <message>
        <source>目录(&amp;C)</source>
        <translation>&amp;Contents</translation>
    </message>
    <message>
        <source>编译帮助(&amp;M)</source>
        <translation>Co&amp;mpiler Help</translation>
    </message>
    <message>
        <source>技术支持(&amp;S)</source>
        <translation>Technical &amp;Support</translation>
    </message>
    <message>
        <source>Folioweaver 主页(&amp;W)</source>
        <translation>Folioweaver &amp;Web Site</translation>
    </message>
    <message>
        <source>关于(&amp;A)...</source>
        <translation>&amp;About...</translation>
    </message>
    <message>
        <source>文本标签(&amp;L)</source>
        <translation>Text &amp;Labels</translation>
    </message>
    <message>
        <source>后退</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>前进</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>刷新</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>主页</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>邮件</source>
        <translation>Mail</translation>
    </message>
    <message>
        <source>字体</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>打印</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>搜索</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>收藏夹</source>
        <translation>Favorite</translation>
    </message>
    <message>
        <source>历史记录</source>
        <translation>History</translation>
    </message>
    <message>
        <source>This page cannot be kept as a favorite: it is no page of this eBook.</source>
        <translation>This page cannot be kept as a favorite: it is no page of this eBook.</translation>
    </message>
    <message>
        <source>This favorite was not opened: it does not lead to a page of this eBook.</source>
        <translation>This favorite was not opened: it does not lead to a page of this eBook.</translation>
    </message>
    <message>
        <source>This history entry was not opened: it does not lead to a page the window can show.</source>
        <translation>This history entry was not opened: it does not lead to a page the window can show.</translation>
    </message>
    <message>
        <source>Only available in compiled presentation</source>
        <translation>Only available in compiled presentation</translation>
    </message>
    <message>
        <source>Folioweaver 搜索 (*.fws)</source>
        <translation>Folioweaver Searches (*.fws)</translation>
    </message>
    <message>
        <source>加载保存的搜索</source>
        <translation>Load Saved Search</translation>
    </message>
    <message>
        <source>保存搜索结果</source>
        <translation>Save Search Results</translation>
    </message>
    <message>
        <source>只在当前结果</source>
        <translation>Within results</translation>
    </message>
    <message>
        <source>删除页面(&amp;R)</source>
        <translation>&amp;Remove Page</translation>
    </message>
    <message>
        <source>Search stopped: %1</source>
        <translation>Search stopped: %1</translation>
    </message>
    <message>
        <source>保存搜索</source>
        <translation>Save Search</translation>
    </message>
    <message>
        <source>Not a page of this eBook: %1</source>
        <translation>Not a page of this eBook: %1</translation>
    </message>
    <message>
        <source>仅标题</source>
        <translation>Titles only</translation>
    </message>
    <message>
        <source>仅关键字</source>
        <translation>Keywords only</translation>
    </message>
    <message>
        <source>全部文本</source>
        <translation>All text</translation>
    </message>
    <message>
        <source>%1

The window opens without its saved settings, and changes to them are not saved.</source>
        <translation>%1

The window opens without its saved settings, and changes to them are not saved.</translation>
    </message>
    <message>
        <source>Settings not saved: %1</source>
        <translation>Settings not saved: %1</translation>
    </message>
    <message>
        <source>%1 files, %2 bytes in, %3 bytes out (%4 of them the program), %5 s</source>
        <translation>%1 files, %2 bytes in, %3 bytes out (%4 of them the program), %5 s</translation>
    </message>
    <message>
        <source>%1 exists and is no eBook. Replace it with the eBook?</source>
        <translation>%1 exists and is no eBook. Replace it with the eBook?</translation>
    </message>
    <message>
        <source>编译选项</source>
        <translation>Compiler Options</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>输出可执行文件名</source>
        <translation>Output Executable File Name</translation>
    </message>
    <message>
        <source>可执行文件 (*)</source>
        <translation>Executables (*)</translation>
    </message>
    <message>
        <source>选择图标</source>
        <translation>Choose Icon</translation>
    </message>
    <message>
        <source>图标文件 (*.ico)</source>
        <translation>Icon Files (*.ico)</translation>
    </message>
    <message>
        <source>选择标识图</source>
        <translation>Choose Logo</translation>
    </message>
    <message>
        <source>位图文件 (*.bmp)</source>
        <translation>Bitmap Files (*.bmp)</translation>
    </message>
    <message>
        <source>选择转化的文件</source>
        <translation>Choose Translation File</translation>
    </message>
    <message>
        <source>转化文件 (*.fwx)</source>
        <translation>Translation Files (*.fwx)</translation>
    </message>
    <message>
        <source>选择启动画面位图</source>
        <translation>Choose Splash Screen Bitmap</translation>
    </message>
    <message>
        <source>位图 (*.bmp)</source>
        <translation>Bitmaps (*.bmp)</translation>
    </message>
    <message>
        <source>如果想在完成的文件档案中使用嵌入字体,你必须使用 Microsoft WEFT 程序,否则将在完成的文件档案中出现 &quot;Cannot Download&quot; 对话框. 如果你不能肯定,请不要选择这个选项.</source>
        <translation>To use embedded fonts in the finished eBook you must use the Microsoft WEFT program; otherwise the finished eBook shows a &quot;Cannot Download&quot; dialog. If you are not sure, do not choose this option.</translation>
    </message>
    <message>
        <source>不能访问图标</source>
        <translation>Cannot access the icon</translation>
    </message>
    <message>
        <source>在编译文件中包含另外的目录</source>
        <translation>Include Another Folder in the Compiled eBook</translation>
    </message>
    <message>
        <source>解密已加密的 Folioweaver 数据</source>
        <translation>Decrypt Encrypted Folioweaver Data</translation>
    </message>
    <message>
        <source>Folioweaver 加密数据 (*.fwe)</source>
        <translation>Folioweaver Encrypted Data (*.fwe)</translation>
    </message>
    <message>
        <source>浏览</source>
        <translation>Browse...</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>通用</source>
        <translation>General</translation>
    </message>
    <message>
        <source>输出可执行文件</source>
        <translation>Output Executable File</translation>
    </message>
    <message>
        <source>读取之前缓冲</source>
        <translation>Read-Ahead Cache</translation>
    </message>
    <message>
        <source>槽</source>
        <translation>Slots</translation>
    </message>
    <message>
        <source>槽大小</source>
        <translation>Slot size</translation>
    </message>
    <message>
        <source>功能</source>
        <translation>Functions</translation>
    </message>
    <message>
        <source>允许复制</source>
        <translation>Allow copying</translation>
    </message>
    <message>
        <source>允许打印</source>
        <translation>Allow printing</translation>
    </message>
    <message>
        <source>允许上下文菜单</source>
        <translation>Allow context menu</translation>
    </message>
    <message>
        <source>允许查看源文件</source>
        <translation>Allow viewing source</translation>
    </message>
    <message>
        <source>允许历史纪录</source>
        <translation>Allow history</translation>
    </message>
    <message>
        <source>允许收藏夹</source>
        <translation>Allow favorites</translation>
    </message>
    <message>
        <source>允许搜索</source>
        <translation>Allow searching</translation>
    </message>
    <message>
        <source>允许使用帮助</source>
        <translation>Allow user help</translation>
    </message>
    <message>
        <source>优化搜索功能</source>
        <translation>Optimize searching</translation>
    </message>
    <message>
        <source>默认目标框架</source>
        <translation>Default target frame</translation>
    </message>
    <message>
        <source>搜索结果分类</source>
        <translation>Sort search results</translation>
    </message>
    <message>
        <source>外部位置</source>
        <translation>External Locations</translation>
    </message>
    <message>
        <source>允许外部位置</source>
        <translation>Allow external locations</translation>
    </message>
    <message>
        <source>帮助文件说明</source>
        <translation>Help File</translation>
    </message>
    <message>
        <source>可用的标准帮助文件</source>
        <translation>Standard help file available</translation>
    </message>
    <message>
        <source>帮助文件名</source>
        <translation>Help file name</translation>
    </message>
    <message>
        <source>嵌入字体</source>
        <translation>Embedded Fonts</translation>
    </message>
    <message>
        <source>允许嵌入字体</source>
        <translation>Allow embedded fonts</translation>
    </message>
    <message>
        <source>外观</source>
        <translation>Appearance</translation>
    </message>
    <message>
        <source>窗口大小</source>
        <translation>Window Size</translation>
    </message>
    <message>
        <source>默认窗口</source>
        <translation>Default window</translation>
    </message>
    <message>
        <source>最大化</source>
        <translation>Maximized</translation>
    </message>
    <message>
        <source>Kiosk 模式</source>
        <translation>Kiosk mode</translation>
    </message>
    <message>
        <source>规定开始的大小为:-</source>
        <translation>Start at this size:</translation>
    </message>
    <message>
        <source>规定固定的大小为:-</source>
        <translation>Fixed at this size:</translation>
    </message>
    <message>
        <source>宽度</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>高度</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>现有用户界面</source>
        <translation>Interface Elements</translation>
    </message>
    <message>
        <source>地址栏</source>
        <translation>Address bar</translation>
    </message>
    <message>
        <source>酷栏</source>
        <translation>Cool bar</translation>
    </message>
    <message>
        <source>工具栏文本标签</source>
        <translation>Toolbar text labels</translation>
    </message>
    <message>
        <source>状态栏</source>
        <translation>Status bar</translation>
    </message>
    <message>
        <source>菜单</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>滚动条</source>
        <translation>Scroll bars</translation>
    </message>
    <message>
        <source>界面转换文件</source>
        <translation>Interface Translation File</translation>
    </message>
    <message>
        <source>杂项</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>标识 (45 象素高 - 必须包含在被编译的目录里)</source>
        <translation>Logo (45 pixels high; must be in the compiled folder)</translation>
    </message>
    <message>
        <source>图标 (16 色 32*32 象素, 不必包含在被编译的目录中)</source>
        <translation>Icon (16 colours, 32×32 pixels; need not be in the compiled folder)</translation>
    </message>
    <message>
        <source>启动屏幕 (必须包含在被编译的目录里)</source>
        <translation>Splash Screen (must be in the compiled folder)</translation>
    </message>
    <message>
        <source>显示: </source>
        <translation>Show for </translation>
    </message>
    <message>
        <source>秒</source>
        <translation>seconds</translation>
    </message>
    <message>
        <source>反馈</source>
        <translation>Feedback</translation>
    </message>
    <message>
        <source>用于反馈信息的 SMTP 服务器</source>
        <translation>SMTP Server for Feedback</translation>
    </message>
    <message>
        <source>(只支持 SMTP, 不支持 MAPI. 请查看相关文档.)</source>
        <translation>(SMTP only, not MAPI. See the documentation.)</translation>
    </message>
    <message>
        <source>电子邮件 &quot;From&quot; 地址</source>
        <translation>E-mail &quot;From&quot; Address</translation>
    </message>
    <message>
        <source>SMTP/MAPI 反馈样式</source>
        <translation>SMTP/MAPI Feedback Style</translation>
    </message>
    <message>
        <source>使用在线的邮件数据好于附件.</source>
        <translation>Put the data in the message text rather than in an attachment.</translation>
    </message>
    <message>
        <source>反馈加密</source>
        <translation>Feedback Encryption</translation>
    </message>
    <message>
        <source>解密通过网络/电子邮件/文件返回的加密数据</source>
        <translation>Encrypt the data returned by web, e-mail or file</translation>
    </message>
    <message>
        <source>密匙 (最大 56 个字符)</source>
        <translation>Key (at most 56 characters)</translation>
    </message>
    <message>
        <source>使用这个按钮解密返回的数据.</source>
        <translation>Use this button to decrypt returned data.</translation>
    </message>
    <message>
        <source>解密</source>
        <translation>Decrypt...</translation>
    </message>
    <message>
        <source>目录</source>
        <translation>Folders</translation>
    </message>
    <message>
        <source>Folioweaver 将自动保护来源目录中的主页和子目录中的主页 </source>
        <translation>Folioweaver includes the main page&apos;s folder and its subfolders by itself.</translation>
    </message>
    <message>
        <source>使用下面的按钮添加包含附加的目录(和他的子目录)  </source>
        <translation>Use the buttons below to include further folders (with their subfolders).</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add...</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>The settings store cannot be used: the page&apos;s settings are not read or saved until the program starts again.</source>
        <translation>The settings store cannot be used: the page&apos;s settings are not read or saved until the program starts again.</translation>
    </message>
    <message>
        <source>Folioweaver 方案 (*.fwp)</source>
        <translation>Folioweaver Profiles (*.fwp)</translation>
    </message>
    <message>
        <source>保存 eBook 配置导出文件</source>
        <translation>Export eBook Profile</translation>
    </message>
    <message>
        <source>打开 eBook 配置导出文件</source>
        <translation>Import eBook Profile</translation>
    </message>
    <message>
        <source>你确定要在编译的文件重新显示标识符吗?</source>
        <translation>Are you sure you want to give the compiled eBook a new identifier?</translation>
    </message>
    <message>
        <source>编译程序进程</source>
        <translation>Compiler Progress</translation>
    </message>
    <message>
        <source>状态 - </source>
        <translation>Status - </translation>
    </message>
    <message>
        <source>目标 - </source>
        <translation>Target - </translation>
    </message>
    <message>
        <source>当前文件 -</source>
        <translation>Current file -</translation>
    </message>
    <message>
        <source>文件总计 -</source>
        <translation>Total files -</translation>
    </message>
    <message>
        <source>可执行文件大小:-</source>
        <translation>Executable size -</translation>
    </message>
    <message>
        <source>测试</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>正在准备...</source>
        <translation>Preparing...</translation>
    </message>
    <message>
        <source>正在编译...</source>
        <translation>Compiling...</translation>
    </message>
    <message>
        <source>%1 Kb</source>
        <translation>%1 Kb</translation>
    </message>
    <message>
        <source>完成</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>This frame would open &lt;b&gt;%1&lt;/b&gt; outside the eBook.</source>
        <translation>This frame would open &lt;b&gt;%1&lt;/b&gt; outside the eBook.</translation>
    </message>
    <message>
        <source>Open %1</source>
        <translation>Open %1</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>查找:</source>
        <translation>Find:</translation>
    </message>
    <message>
        <source>上一个</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>下一个</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>This page is not part of the eBook: it has no stored source.</source>
        <translation>This page is not part of the eBook: it has no stored source.</translation>
    </message>
    <message>
        <source>源文件 - %1</source>
        <translation>Source - %1</translation>
    </message>
    <message>
        <source>This link names a program the eBook may not start: one outside the eBook&apos;s folder, a hidden file, or one beside an eBook in a home folder. It was not started.

%1</source>
        <translation>This link names a program the eBook may not start: one outside the eBook&apos;s folder, a hidden file, or one beside an eBook in a home folder. It was not started.

%1</translation>
    </message>
    <message>
        <source>不能创建在新的窗口 (将工作在最终完成的文件中)</source>
        <translation>Cannot open a new window here (it works in the finished eBook)</translation>
    </message>
    <message>
        <source>复制链接(&amp;L)</source>
        <translation>Copy &amp;Link</translation>
    </message>
    <message>
        <source>another print is still running</source>
        <translation>another print is still running</translation>
    </message>
    <message>
        <source>there is nothing to print</source>
        <translation>there is nothing to print</translation>
    </message>
    <message>
        <source>the page could not be laid out for printing</source>
        <translation>the page could not be laid out for printing</translation>
    </message>
    <message>
        <source>The page was not printed: %1</source>
        <translation>The page was not printed: %1</translation>
    </message>
    <message>
        <source>there is no page to print</source>
        <translation>there is no page to print</translation>
    </message>
    <message>
        <source>the page went before it was printed</source>
        <translation>the page went before it was printed</translation>
    </message>
    <message>
        <source>no PDF file was named</source>
        <translation>no PDF file was named</translation>
    </message>
    <message>
        <source>the window has closed</source>
        <translation>the window has closed</translation>
    </message>
    <message>
        <source>%1 could not be loaded</source>
        <translation>%1 could not be loaded</translation>
    </message>
    <message>
        <source>the printed pages cannot be written to %1</source>
        <translation>the printed pages cannot be written to %1</translation>
    </message>
    <message>
        <source>the printed pages cannot be read</source>
        <translation>the printed pages cannot be read</translation>
    </message>
    <message>
        <source>the printer %1 cannot be used</source>
        <translation>the printer %1 cannot be used</translation>
    </message>
    <message>
        <source>the printer %1 stopped</source>
        <translation>the printer %1 stopped</translation>
    </message>
    <message>
        <source>page %1 cannot be drawn</source>
        <translation>page %1 cannot be drawn</translation>
    </message>
    <message>
        <source>打开 HTML 文件</source>
        <translation>Open HTML File</translation>
    </message>
    <message>
        <source>HTML 文件 (*.htm *.html)</source>
        <translation>HTML Files (*.htm *.html)</translation>
    </message>
    <message>
        <source>打开 eBook</source>
        <translation>Open eBook</translation>
    </message>
    <message>
        <source>eBook (*)</source>
        <translation>eBook (*)</translation>
    </message>
    <message>
        <source>%1 is not an eBook.</source>
        <translation>%1 is not an eBook.</translation>
    </message>
    <message>
        <source>必须给出一个输出文件名</source>
        <translation>An output file name must be given</translation>
    </message>
    <message>
        <source>无效的图标,必须是 16 位图标, 766 字节大小</source>
        <translation>Invalid icon: it must be a 16-colour icon of 766 bytes</translation>
    </message>
    <message>
        <source>产品 Folioweaver 2000 </source>
        <translation>Folioweaver 2000 </translation>
    </message>
    <message>
        <source>Folioweaver 加密数据|*.fwe</source>
        <translation>Folioweaver Encrypted Data|*.fwe</translation>
    </message>
    <message>
        <source>Folioweaver 数据|*.fwd</source>
        <translation>Folioweaver Data|*.fwd</translation>
    </message>
    <message numerus="yes">
        <source>%n 文件已经解密 - 解密的文件后缀名为 .fwd</source>
        <translation>
            <numerusform>%n file decrypted - the decrypted file ends in .fwd</numerusform>
            <numerusform>%n files decrypted - the decrypted files end in .fwd</numerusform>
        </translation>
    </message>
    <message>
        <source>阅读邮件(&amp;M)</source>
        <translation>Read &amp;Mail</translation>
    </message>
    <message>
        <source>阅读新闻(&amp;N)</source>
        <translation>Read &amp;News</translation>
    </message>
    <message>
        <source>正在传送...</source>
        <translation>Sending...</translation>
    </message>
    <message>
        <source>正在尝试传送数据</source>
        <translation>Trying to send the data</translation>
    </message>
    <message>
        <source>中止</source>
        <translation>Abort</translation>
    </message>
    <message>
        <source>中止: 邮件没有发送到 %1</source>
        <translation>Aborted: the mail to %1 was not sent</translation>
    </message>
    <message>
        <source>Newsreader not available or configured</source>
        <translation>Newsreader not available or configured</translation>
    </message>
    <message>
        <source>No Email Server Specified in Compiler Options</source>
        <translation>No Email Server Specified in Compiler Options</translation>
    </message>
    <message>
        <source>浏览器选项</source>
        <translation>Browser Options</translation>
    </message>
    <message>
        <source>网页</source>
        <translation>Pages</translation>
    </message>
    <message>
        <source>显示图片(&amp;P)</source>
        <translation>Show &amp;pictures</translation>
    </message>
    <message>
        <source>运行脚本(&amp;S)</source>
        <translation>Run &amp;scripts</translation>
    </message>
    <message>
        <source>有些电子书需要脚本才能正常工作.</source>
        <translation>Some eBooks need scripts to work properly.</translation>
    </message>
    <message>
        <source>平滑滚动(&amp;M)</source>
        <translation>S&amp;mooth scrolling</translation>
    </message>
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <source>标准字体(&amp;F):</source>
        <translation>Standard &amp;font:</translation>
    </message>
    <message>
        <source>等宽字体(&amp;X):</source>
        <translation>Fi&amp;xed-width font:</translation>
    </message>
    <message>
        <source>最小字号(&amp;Z):</source>
        <translation>Minimum font si&amp;ze:</translation>
    </message>
    <message>
        <source>恢复默认值(&amp;D)</source>
        <translation>Restore &amp;Defaults</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Network</translation>
    </message>
    <message>
        <source>Ask first</source>
        <translation>Ask first</translation>
    </message>
    <message>
        <source>Allowed</source>
        <translation>Allowed</translation>
    </message>
    <message>
        <source>Blocked</source>
        <translation>Blocked</translation>
    </message>
    <message>
        <source>This eBook&apos;s pages reach the network:</source>
        <translation>This eBook&apos;s pages reach the network:</translation>
    </message>
    <message>
        <source>This page reaches the network:</source>
        <translation>This page reaches the network:</translation>
    </message>
    <message>
        <source>Tried: %1</source>
        <translation>Tried: %1</translation>
    </message>
    <message>
        <source>Allow</source>
        <translation>Allow</translation>
    </message>
    <message>
        <source>Block</source>
        <translation>Block</translation>
    </message>
    <message>
        <source>This eBook wants to reach %1</source>
        <translation>This eBook wants to reach %1</translation>
    </message>
    <message>
        <source>This page wants to reach %1</source>
        <translation>This page wants to reach %1</translation>
    </message>
    <message>
        <source>Do not let this page show more dialogs</source>
        <translation>Do not let this page show more dialogs</translation>
    </message>
    <message>
        <source>Report: %1 faults</source>
        <translation>Report: %1 faults</translation>
    </message>
    <message>
        <source>Signed by %1</source>
        <translation>Signed by %1</translation>
    </message>
    <message>
        <source>missing</source>
        <translation>missing</translation>
    </message>
    <message>
        <source>letter case</source>
        <translation>letter case</translation>
    </message>
    <message>
        <source>absolute path</source>
        <translation>absolute path</translation>
    </message>
    <message>
        <source>outside address</source>
        <translation>outside address</translation>
    </message>
    <message>
        <source>unreached page</source>
        <translation>unreached page</translation>
    </message>
    <message>
        <source>program link</source>
        <translation>program link</translation>
    </message>
    <message>
        <source>special link</source>
        <translation>special link</translation>
    </message>
    <message>
        <source>form action</source>
        <translation>form action</translation>
    </message>
    <message>
        <source>Compile report</source>
        <translation>Compile report</translation>
    </message>
    <message>
        <source>Page</source>
        <translation>Page</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>Target</source>
        <translation>Target</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>%1 faults, %2 listed only, in %3 pages and style sheets: %4</source>
        <translation>%1 faults, %2 listed only, in %3 pages and style sheets: %4</translation>
    </message>
    <message>
        <source>This eBook is not opened: it was changed after it was signed, or its signature is damaged, so what it holds may not be what its signer made.
%1</source>
        <translation>This eBook is not opened: it was changed after it was signed, or its signature is damaged, so what it holds may not be what its signer made.
%1</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>1 page</source>
        <translation>1 page</translation>
    </message>
    <message>
        <source>%1 pages</source>
        <translation>%1 pages</translation>
    </message>
    <message>
        <source>This result holds no page.</source>
        <translation>This result holds no page.</translation>
    </message>
    <message>
        <source>No page holds &quot;%1&quot;.</source>
        <translation>No page holds &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>The headings of the page being read; Enter goes to a heading</source>
        <translation>The headings of the page being read; Enter goes to a heading</translation>
    </message>
    <message>
        <source>This page has no headings.</source>
        <translation>This page has no headings.</translation>
    </message>
    <message>
        <source>No headings</source>
        <translation>No headings</translation>
    </message>
    <message>
        <source>The page being read has no headings</source>
        <translation>The page being read has no headings</translation>
    </message>
    <message>
        <source>The heading being read</source>
        <translation>The heading being read</translation>
    </message>
    <message>
        <source>Type a keyword</source>
        <translation>Type a keyword</translation>
    </message>
    <message>
        <source>Find a keyword</source>
        <translation>Find a keyword</translation>
    </message>
    <message>
        <source>Narrows the keyword list to the keywords that hold the text typed</source>
        <translation>Narrows the keyword list to the keywords that hold the text typed</translation>
    </message>
    <message>
        <source>Keywords</source>
        <translation>Keywords</translation>
    </message>
    <message>
        <source>Every keyword of the eBook; Enter opens its page</source>
        <translation>Every keyword of the eBook; Enter opens its page</translation>
    </message>
    <message>
        <source>Pages with this keyword:</source>
        <translation>Pages with this keyword:</translation>
    </message>
    <message>
        <source>Pages with this keyword</source>
        <translation>Pages with this keyword</translation>
    </message>
    <message>
        <source>The pages that share the keyword chosen; Enter opens one</source>
        <translation>The pages that share the keyword chosen; Enter opens one</translation>
    </message>
    <message>
        <source>索引(&amp;I)</source>
        <translation>&amp;Index</translation>
    </message>
    <message>
        <source>Folioweaver</source>
        <translation>Folioweaver</translation>
    </message>
    <message>
        <source>The window showing the page</source>
        <translation>The window showing the page</translation>
    </message>
    <message>
        <source>The page being read</source>
        <translation>The page being read</translation>
    </message>
    <message>
        <source>Pages visited</source>
        <translation>Pages visited</translation>
    </message>
    <message>
        <source>Opens a page visited before</source>
        <translation>Opens a page visited before</translation>
    </message>
    <message>
        <source>Explorer bar</source>
        <translation>Explorer bar</translation>
    </message>
    <message>
        <source>History, favorites and search of this eBook</source>
        <translation>History, favorites and search of this eBook</translation>
    </message>
    <message>
        <source>Words to search for</source>
        <translation>Words to search for</translation>
    </message>
    <message>
        <source>The words the search looks for in this eBook</source>
        <translation>The words the search looks for in this eBook</translation>
    </message>
    <message>
        <source>Search in</source>
        <translation>Search in</translation>
    </message>
    <message>
        <source>Where the search looks: titles, keywords or all text</source>
        <translation>Where the search looks: titles, keywords or all text</translation>
    </message>
    <message>
        <source>Search results</source>
        <translation>Search results</translation>
    </message>
    <message>
        <source>One tab for each search</source>
        <translation>One tab for each search</translation>
    </message>
    <message>
        <source>Pages found</source>
        <translation>Pages found</translation>
    </message>
    <message>
        <source>The pages this search found; Enter opens one</source>
        <translation>The pages this search found; Enter opens one</translation>
    </message>
    <message>
        <source>Find in page</source>
        <translation>Find in page</translation>
    </message>
    <message>
        <source>The text to find in the page being read</source>
        <translation>The text to find in the page being read</translation>
    </message>
    <message>
        <source>Find bar</source>
        <translation>Find bar</translation>
    </message>
    <message>
        <source>Finds text in the page being read</source>
        <translation>Finds text in the page being read</translation>
    </message>
    <message>
        <source>History</source>
        <translation>History</translation>
    </message>
    <message>
        <source>The pages read, by title; Enter opens one</source>
        <translation>The pages read, by title; Enter opens one</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>Favorites</translation>
    </message>
    <message>
        <source>The pages kept as favorites; Enter opens one</source>
        <translation>The pages kept as favorites; Enter opens one</translation>
    </message>
    <message>
        <source>Tool bar menu</source>
        <translation>Tool bar menu</translation>
    </message>
    <message>
        <source>Shows or hides the tool bar&apos;s text labels</source>
        <translation>Shows or hides the tool bar&apos;s text labels</translation>
    </message>
    <message>
        <source>Search results menu</source>
        <translation>Search results menu</translation>
    </message>
    <message>
        <source>Removes a search&apos;s results</source>
        <translation>Removes a search&apos;s results</translation>
    </message>
    <message>
        <source>Mail menu</source>
        <translation>Mail menu</translation>
    </message>
    <message>
        <source>Reads mail or news</source>
        <translation>Reads mail or news</translation>
    </message>
    <message>
        <source>Font size menu</source>
        <translation>Font size menu</translation>
    </message>
    <message>
        <source>Sets the size of the page&apos;s text</source>
        <translation>Sets the size of the page&apos;s text</translation>
    </message>
    <message>
        <source>Compiler options</source>
        <translation>Compiler options</translation>
    </message>
    <message>
        <source>The pages of the compiler options</source>
        <translation>The pages of the compiler options</translation>
    </message>
    <message>
        <source>Added folders</source>
        <translation>Added folders</translation>
    </message>
    <message>
        <source>Folders compiled into the eBook beside the source folder</source>
        <translation>Folders compiled into the eBook beside the source folder</translation>
    </message>
    <message>
        <source>Page source</source>
        <translation>Page source</translation>
    </message>
    <message>
        <source>The HTML source of the page</source>
        <translation>The HTML source of the page</translation>
    </message>
    <message>
        <source>Sending log</source>
        <translation>Sending log</translation>
    </message>
    <message>
        <source>What happened while the form&apos;s answers were sent</source>
        <translation>What happened while the form&apos;s answers were sent</translation>
    </message>
    <message>
        <source>The eBook&apos;s splash screen while it starts</source>
        <translation>The eBook&apos;s splash screen while it starts</translation>
    </message>
    <message>
        <source>Network bar</source>
        <translation>Network bar</translation>
    </message>
    <message>
        <source>Whether this eBook&apos;s pages may reach the network</source>
        <translation>Whether this eBook&apos;s pages may reach the network</translation>
    </message>
    <message>
        <source>More menus</source>
        <translation>More menus</translation>
    </message>
    <message>
        <source>Product site</source>
        <translation>Product site</translation>
    </message>
    <message>
        <source>Opens the product&apos;s web site</source>
        <translation>Opens the product&apos;s web site</translation>
    </message>
    <message>
        <source>Shows every page with a dark background and light text</source>
        <translation>Shows every page with a dark background and light text</translation>
    </message>
    <message>
        <source>深色页面(&amp;D)</source>
        <translation>&amp;Dark Pages</translation>
    </message>
    <message>
        <source>%1: none</source>
        <translation>%1: none</translation>
    </message>
</context>
</TS>
