<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="zh_CN">
<context>
    <name>Folioweaver</name>
    <message>
        <source>文件(&amp;F)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开(&amp;O)...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开 eBook(&amp;B)...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>编译(&amp;M)...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>编译选项(&amp;I)...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>页面设置(&amp;A)...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打印(&amp;P)...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关闭(&amp;C)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>编辑(&amp;E)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>复制(&amp;C)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全部选择(&amp;S)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>查找(在当前页)(&amp;F)...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>查看(&amp;V)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>工具栏(&amp;T)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>状态栏(&amp;S)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>浏览栏(&amp;E)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>搜索(&amp;S)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>收藏夹(&amp;F)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>历史记录(&amp;H)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无(&amp;N)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>字体(&amp;F)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最大(&amp;G)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>较大(&amp;L)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>中等(&amp;M)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>较小(&amp;S)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最小(&amp;A)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>停止(&amp;P)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>刷新(&amp;R)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>源文件(&amp;C)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选项(&amp;O)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>转到(&amp;G)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>后退(&amp;B)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>前进(&amp;F)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>主页(&amp;H)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>添加到收藏夹(&amp;A)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>从收藏夹中删除本页(&amp;R)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>删除 eBook 的所有收藏夹(&amp;A)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>实用程序(&amp;U)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>更新 eBook 标识符(&amp;R)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出 eBook 配置(&amp;E)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导入 eBook 配置(&amp;I)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>帮助(&amp;H)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>用户帮助(在线阅读)(&amp;H)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>目录(&amp;C)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>编译帮助(&amp;M)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>技术支持(&amp;S)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folioweaver 主页(&amp;W)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关于(&amp;A)...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文本标签(&amp;L)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 files, %2 bytes in, %3 bytes out (%4 of them the program), %5 s</source>
        <translation>%1 个文件, 读入 %2 字节, 写出 %3 字节 (其中程序 %4 字节), %5 秒</translation>
    </message>
    <message>
        <source>%1 exists and is no eBook. Replace it with the eBook?</source>
        <translation>%1 已存在, 但不是 eBook。用新的 eBook 替换它吗?</translation>
    </message>
    <message>
        <source>编译选项</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>帮助</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>输出可执行文件名</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>可执行文件 (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选择图标</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>图标文件 (*.ico)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选择标识图</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>位图文件 (*.bmp)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选择转化的文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>转化文件 (*.fwx)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选择启动画面位图</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>位图 (*.bmp)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>如果想在完成的文件档案中使用嵌入字体,你必须使用 Microsoft WEFT 程序,否则将在完成的文件档案中出现 &quot;Cannot Download&quot; 对话框. 如果你不能肯定,请不要选择这个选项.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不能访问图标</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>在编译文件中包含另外的目录</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>解密已加密的 Folioweaver 数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folioweaver 加密数据 (*.fwe)</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n 文件已经解密 - 解密的文件后缀名为 .fwd</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>浏览</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>清除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>通用</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>输出可执行文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读取之前缓冲</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>槽</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>槽大小</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>功能</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>允许复制</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>允许打印</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>允许上下文菜单</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>允许查看源文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>允许历史纪录</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>允许收藏夹</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>允许搜索</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>允许使用帮助</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>搜索</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>优化搜索功能</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>默认目标框架</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>搜索结果分类</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>外部位置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>允许外部位置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>帮助文件说明</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>可用的标准帮助文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>帮助文件名</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>嵌入字体</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>允许嵌入字体</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>外观</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>窗口大小</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>默认窗口</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最大化</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kiosk 模式</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>规定开始的大小为:-</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>规定固定的大小为:-</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>宽度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>高度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>现有用户界面</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>地址栏</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>酷栏</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>工具栏文本标签</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>状态栏</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>菜单</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>滚动条</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>界面转换文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>杂项</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>标识 (45 象素高 - 必须包含在被编译的目录里)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>图标 (16 色 32*32 象素, 不必包含在被编译的目录中)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>启动屏幕 (必须包含在被编译的目录里)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>显示: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>秒</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>反馈</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>用于反馈信息的 SMTP 服务器</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(只支持 SMTP, 不支持 MAPI. 请查看相关文档.)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>电子邮件 &quot;From&quot; 地址</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SMTP/MAPI 反馈样式</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>使用在线的邮件数据好于附件.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>反馈加密</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>解密通过网络/电子邮件/文件返回的加密数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>密匙 (最大 56 个字符)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>使用这个按钮解密返回的数据.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>解密</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>目录</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folioweaver 将自动保护来源目录中的主页和子目录中的主页 </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>使用下面的按钮添加包含附加的目录(和他的子目录)  </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>添加</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>删除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The settings store cannot be used: the page&apos;s settings are not read or saved until the program starts again.</source>
        <translation>不能使用设置存储: 在程序重新启动之前, 不读取也不保存本页的设置。</translation>
    </message>
    <message>
        <source>Folioweaver 方案 (*.fwp)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存 eBook 配置导出文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开 eBook 配置导出文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>你确定要在编译的文件重新显示标识符吗?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>编译程序进程</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>状态 - </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>目标 - </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>当前文件 -</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件总计 -</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>可执行文件大小:-</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>测试</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正在准备...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正在编译...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Kb</source>
        <translation>%1 Kb</translation>
    </message>
    <message>
        <source>完成</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This frame would open &lt;b&gt;%1&lt;/b&gt; outside the eBook.</source>
        <translation>此框架将在 eBook 之外打开 &lt;b&gt;%1&lt;/b&gt;。</translation>
    </message>
    <message>
        <source>Open %1</source>
        <translation>打开 %1</translation>
    </message>
    <message>
        <source>关于</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>查找:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>上一个</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>下一个</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关闭</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This page is not part of the eBook: it has no stored source.</source>
        <translation>此页面不属于 eBook: 没有存储的源文件。</translation>
    </message>
    <message>
        <source>源文件 - %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This page cannot be kept as a favorite: it is no page of this eBook.</source>
        <translation>不能将本页添加到收藏夹: 它不是本 eBook 的页面。</translation>
    </message>
    <message>
        <source>This favorite was not opened: it does not lead to a page of this eBook.</source>
        <translation>未打开此收藏: 它指向的不是本 eBook 的页面。</translation>
    </message>
    <message>
        <source>This history entry was not opened: it does not lead to a page the window can show.</source>
        <translation>未打开此历史记录: 它指向的页面不能在窗口中显示。</translation>
    </message>
    <message>
        <source>Only available in compiled presentation</source>
        <translation>Only available in compiled presentation</translation>
    </message>
    <message>
        <source>Folioweaver 搜索 (*.fws)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>停止</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>加载保存的搜索</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存搜索结果</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>只在当前结果</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>删除页面(&amp;R)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search stopped: %1</source>
        <translation>搜索已停止: %1</translation>
    </message>
    <message>
        <source>保存搜索</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not a page of this eBook: %1</source>
        <translation>不是本 eBook 的页面: %1</translation>
    </message>
    <message>
        <source>仅标题</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>仅关键字</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全部文本</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1

The window opens without its saved settings, and changes to them are not saved.</source>
        <translation>%1

窗口不使用已保存的设置打开, 对设置的更改也不会被保存。</translation>
    </message>
    <message>
        <source>Settings not saved: %1</source>
        <translation>设置未保存: %1</translation>
    </message>
    <message>
        <source>This link names a program the eBook may not start: one outside the eBook&apos;s folder, a hidden file, or one beside an eBook in a home folder. It was not started.

%1</source>
        <translation>此链接指向 eBook 不可启动的程序 (在 eBook 目录之外, 是隐藏文件, 或 eBook 位于主目录中), 没有启动它。

%1</translation>
    </message>
    <message>
        <source>不能创建在新的窗口 (将工作在最终完成的文件中)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>复制链接(&amp;L)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>another print is still running</source>
        <translation>另一个打印仍在进行</translation>
    </message>
    <message>
        <source>there is nothing to print</source>
        <translation>没有可以打印的内容</translation>
    </message>
    <message>
        <source>the page could not be laid out for printing</source>
        <translation>不能为打印排版页面</translation>
    </message>
    <message>
        <source>The page was not printed: %1</source>
        <translation>页面没有打印: %1</translation>
    </message>
    <message>
        <source>the printed pages cannot be written to %1</source>
        <translation>不能将打印的页面写入 %1</translation>
    </message>
    <message>
        <source>the printed pages cannot be read</source>
        <translation>不能读取打印的页面</translation>
    </message>
    <message>
        <source>the printer %1 cannot be used</source>
        <translation>不能使用打印机 %1</translation>
    </message>
    <message>
        <source>the printer %1 stopped</source>
        <translation>打印机 %1 已停止</translation>
    </message>
    <message>
        <source>page %1 cannot be drawn</source>
        <translation>不能绘制第 %1 页</translation>
    </message>
    <message>
        <source>there is no page to print</source>
        <translation>没有要打印的页面</translation>
    </message>
    <message>
        <source>the page went before it was printed</source>
        <translation>页面在打印之前已经关闭</translation>
    </message>
    <message>
        <source>no PDF file was named</source>
        <translation>没有给出 PDF 文件名</translation>
    </message>
    <message>
        <source>the window has closed</source>
        <translation>窗口已经关闭</translation>
    </message>
    <message>
        <source>%1 could not be loaded</source>
        <translation>不能加载 %1</translation>
    </message>
    <message>
        <source>打开 HTML 文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HTML 文件 (*.htm *.html)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开 eBook</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>eBook (*)</source>
        <translation>eBook (*)</translation>
    </message>
    <message>
        <source>%1 is not an eBook.</source>
        <translation>%1 不是 eBook。</translation>
    </message>
    <message>
        <source>必须给出一个输出文件名</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无效的图标,必须是 16 位图标, 766 字节大小</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>产品 Folioweaver 2000 </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folioweaver 加密数据|*.fwe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folioweaver 数据|*.fwd</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>后退</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>前进</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>刷新</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>主页</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>邮件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>字体</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打印</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>收藏夹</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>历史记录</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>阅读邮件(&amp;M)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>阅读新闻(&amp;N)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正在传送...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正在尝试传送数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>中止</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>中止: 邮件没有发送到 %1</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>网页</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>显示图片(&amp;P)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>运行脚本(&amp;S)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>有些电子书需要脚本才能正常工作.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>平滑滚动(&amp;M)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>标准字体(&amp;F):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>等宽字体(&amp;X):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最小字号(&amp;Z):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>恢复默认值(&amp;D)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Network</source>
        <translation>网络</translation>
    </message>
    <message>
        <source>Ask first</source>
        <translation>先询问</translation>
    </message>
    <message>
        <source>Allowed</source>
        <translation>允许</translation>
    </message>
    <message>
        <source>Blocked</source>
        <translation>阻止</translation>
    </message>
    <message>
        <source>This eBook&apos;s pages reach the network:</source>
        <translation>本 eBook 的页面访问网络:</translation>
    </message>
    <message>
        <source>This page reaches the network:</source>
        <translation>本页面访问网络:</translation>
    </message>
    <message>
        <source>Tried: %1</source>
        <translation>曾尝试访问: %1</translation>
    </message>
    <message>
        <source>Allow</source>
        <translation>允许</translation>
    </message>
    <message>
        <source>Block</source>
        <translation>阻止</translation>
    </message>
    <message>
        <source>This eBook wants to reach %1</source>
        <translation>本 eBook 想要访问 %1</translation>
    </message>
    <message>
        <source>This page wants to reach %1</source>
        <translation>本页面想要访问 %1</translation>
    </message>
    <message>
        <source>Do not let this page show more dialogs</source>
        <translation>禁止此页再显示对话框</translation>
    </message>
    <message>
        <source>Report: %1 faults</source>
        <translation>报告：%1 个错误</translation>
    </message>
    <message>
        <source>Signed by %1</source>
        <translation>签名者：%1</translation>
    </message>
    <message>
        <source>missing</source>
        <translation>缺失</translation>
    </message>
    <message>
        <source>letter case</source>
        <translation>大小写不符</translation>
    </message>
    <message>
        <source>absolute path</source>
        <translation>绝对路径</translation>
    </message>
    <message>
        <source>outside address</source>
        <translation>外部地址</translation>
    </message>
    <message>
        <source>unreached page</source>
        <translation>无法到达的页面</translation>
    </message>
    <message>
        <source>program link</source>
        <translation>程序链接</translation>
    </message>
    <message>
        <source>special link</source>
        <translation>特殊链接</translation>
    </message>
    <message>
        <source>form action</source>
        <translation>表单动作</translation>
    </message>
    <message>
        <source>Compile report</source>
        <translation>编译报告</translation>
    </message>
    <message>
        <source>Page</source>
        <translation>页面</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>行</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>类别</translation>
    </message>
    <message>
        <source>Target</source>
        <translation>目标</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>%1 faults, %2 listed only, in %3 pages and style sheets: %4</source>
        <translation>%1 个错误，%2 个仅列出，共读取 %3 个页面和样式表：%4</translation>
    </message>
    <message>
        <source>This eBook is not opened: it was changed after it was signed, or its signature is damaged, so what it holds may not be what its signer made.
%1</source>
        <translation>此 eBook 未打开：它在签名之后被改动过，或者它的签名已损坏，所以其内容可能并非签名者所制作。
%1</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>1 page</source>
        <translation>1 页</translation>
    </message>
    <message>
        <source>%1 pages</source>
        <translation>%1 页</translation>
    </message>
    <message>
        <source>This result holds no page.</source>
        <translation>此结果中没有页面。</translation>
    </message>
    <message>
        <source>No page holds &quot;%1&quot;.</source>
        <translation>没有页面包含“%1”。</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>目录</translation>
    </message>
    <message>
        <source>The headings of the page being read; Enter goes to a heading</source>
        <translation>正在阅读的页面的章节标题；按 Enter 转到该标题</translation>
    </message>
    <message>
        <source>This page has no headings.</source>
        <translation>此页面没有章节标题。</translation>
    </message>
    <message>
        <source>No headings</source>
        <translation>没有章节标题</translation>
    </message>
    <message>
        <source>The page being read has no headings</source>
        <translation>正在阅读的页面没有章节标题</translation>
    </message>
    <message>
        <source>The heading being read</source>
        <translation>正在阅读的章节标题</translation>
    </message>
    <message>
        <source>Type a keyword</source>
        <translation>输入关键字</translation>
    </message>
    <message>
        <source>Find a keyword</source>
        <translation>查找关键字</translation>
    </message>
    <message>
        <source>Narrows the keyword list to the keywords that hold the text typed</source>
        <translation>只列出包含所输入文字的关键字</translation>
    </message>
    <message>
        <source>Keywords</source>
        <translation>关键字</translation>
    </message>
    <message>
        <source>Every keyword of the eBook; Enter opens its page</source>
        <translation>本 eBook 的全部关键字；按 Enter 打开其页面</translation>
    </message>
    <message>
        <source>Pages with this keyword:</source>
        <translation>含有此关键字的页面：</translation>
    </message>
    <message>
        <source>Pages with this keyword</source>
        <translation>含有此关键字的页面</translation>
    </message>
    <message>
        <source>The pages that share the keyword chosen; Enter opens one</source>
        <translation>含有所选关键字的页面；按 Enter 打开其中之一</translation>
    </message>
    <message>
        <source>索引(&amp;I)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folioweaver</source>
        <translation>Folioweaver</translation>
    </message>
    <message>
        <source>The window showing the page</source>
        <translation>显示页面的窗口</translation>
    </message>
    <message>
        <source>The page being read</source>
        <translation>正在阅读的页面</translation>
    </message>
    <message>
        <source>Pages visited</source>
        <translation>访问过的页面</translation>
    </message>
    <message>
        <source>Opens a page visited before</source>
        <translation>打开以前访问过的页面</translation>
    </message>
    <message>
        <source>Explorer bar</source>
        <translation>浏览栏</translation>
    </message>
    <message>
        <source>History, favorites and search of this eBook</source>
        <translation>本电子书的历史记录、收藏夹和搜索</translation>
    </message>
    <message>
        <source>Words to search for</source>
        <translation>要搜索的词</translation>
    </message>
    <message>
        <source>The words the search looks for in this eBook</source>
        <translation>在本电子书中搜索的词</translation>
    </message>
    <message>
        <source>Search in</source>
        <translation>搜索范围</translation>
    </message>
    <message>
        <source>Where the search looks: titles, keywords or all text</source>
        <translation>搜索的范围：标题、关键字或全部文本</translation>
    </message>
    <message>
        <source>Search results</source>
        <translation>搜索结果</translation>
    </message>
    <message>
        <source>One tab for each search</source>
        <translation>每次搜索一个标签页</translation>
    </message>
    <message>
        <source>Pages found</source>
        <translation>找到的页面</translation>
    </message>
    <message>
        <source>The pages this search found; Enter opens one</source>
        <translation>本次搜索找到的页面；按 Enter 打开</translation>
    </message>
    <message>
        <source>Find in page</source>
        <translation>在页面中查找</translation>
    </message>
    <message>
        <source>The text to find in the page being read</source>
        <translation>要在正在阅读的页面中查找的文本</translation>
    </message>
    <message>
        <source>Find bar</source>
        <translation>查找栏</translation>
    </message>
    <message>
        <source>Finds text in the page being read</source>
        <translation>在正在阅读的页面中查找文本</translation>
    </message>
    <message>
        <source>History</source>
        <translation>历史记录</translation>
    </message>
    <message>
        <source>The pages read, by title; Enter opens one</source>
        <translation>读过的页面，按标题排列；按 Enter 打开</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>收藏夹</translation>
    </message>
    <message>
        <source>The pages kept as favorites; Enter opens one</source>
        <translation>收藏的页面；按 Enter 打开</translation>
    </message>
    <message>
        <source>Tool bar menu</source>
        <translation>工具栏菜单</translation>
    </message>
    <message>
        <source>Shows or hides the tool bar&apos;s text labels</source>
        <translation>显示或隐藏工具栏的文本标签</translation>
    </message>
    <message>
        <source>Search results menu</source>
        <translation>搜索结果菜单</translation>
    </message>
    <message>
        <source>Removes a search&apos;s results</source>
        <translation>删除一次搜索的结果</translation>
    </message>
    <message>
        <source>Mail menu</source>
        <translation>邮件菜单</translation>
    </message>
    <message>
        <source>Reads mail or news</source>
        <translation>阅读邮件或新闻</translation>
    </message>
    <message>
        <source>Font size menu</source>
        <translation>字体大小菜单</translation>
    </message>
    <message>
        <source>Sets the size of the page&apos;s text</source>
        <translation>设置页面文字的大小</translation>
    </message>
    <message>
        <source>Compiler options</source>
        <translation>编译选项</translation>
    </message>
    <message>
        <source>The pages of the compiler options</source>
        <translation>编译选项的各页</translation>
    </message>
    <message>
        <source>Added folders</source>
        <translation>附加的目录</translation>
    </message>
    <message>
        <source>Folders compiled into the eBook beside the source folder</source>
        <translation>与来源目录一起编译进电子书的目录</translation>
    </message>
    <message>
        <source>Page source</source>
        <translation>页面源文件</translation>
    </message>
    <message>
        <source>The HTML source of the page</source>
        <translation>页面的 HTML 源文件</translation>
    </message>
    <message>
        <source>Sending log</source>
        <translation>发送记录</translation>
    </message>
    <message>
        <source>What happened while the form&apos;s answers were sent</source>
        <translation>发送表单内容时的经过</translation>
    </message>
    <message>
        <source>The eBook&apos;s splash screen while it starts</source>
        <translation>电子书启动时的闪屏</translation>
    </message>
    <message>
        <source>Network bar</source>
        <translation>网络栏</translation>
    </message>
    <message>
        <source>Whether this eBook&apos;s pages may reach the network</source>
        <translation>是否允许本电子书的页面访问网络</translation>
    </message>
    <message>
        <source>More menus</source>
        <translation>更多菜单</translation>
    </message>
    <message>
        <source>Product site</source>
        <translation>产品网站</translation>
    </message>
    <message>
        <source>Opens the product&apos;s web site</source>
        <translation>打开产品的网站</translation>
    </message>
    <message>
        <source>Shows every page with a dark background and light text</source>
        <translation>以深色背景和浅色文字显示每个页面</translation>
    </message>
    <message>
        <source>深色页面(&amp;D)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: none</source>
        <translation>%1：无</translation>
    </message>
</context>
</TS>
