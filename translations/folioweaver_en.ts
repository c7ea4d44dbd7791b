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
        <translation>Favorites</translation>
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
        <translation>Search within current results</translation>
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
</context>
</TS>
